#ifndef MOUNDRY_RECOVERY_RECOVERYFORMAT_H
#define MOUNDRY_RECOVERY_RECOVERYFORMAT_H

#include "scene/SiteState.h"

#include <string>

// A site kept for recovery: the whole site, the file it came from (empty for
// a site never saved) and when it was written.
struct RecoveredSite {
    std::string file;
    std::string written;  // local time, "2026-12-24T14:32:05"
    SiteState site;
};

// The recovery file's JSON form, its own small document around a site
// file's document, so that neither is mistaken for the other:
// {"format": "moundry-recovery", "version": 1, "file": NAME or null,
//  "written": TIME, "site": {the site file's document}}.
namespace RecoveryFormat {

constexpr const char* FormatName = "moundry-recovery";
constexpr int Version = 1;

// Throws SiteFileError for a site that a site file could not hold.
std::string write(const RecoveredSite& recovered);

// Reads the whole text, checking every value as it comes (the site's as a
// site file's, under "site"); throws SiteFileError.
RecoveredSite read(const std::string& text, const SiteState& start);

// The hour and minute of a written time, "14:32", as the notices give it.
std::string clockTime(const std::string& written);

}  // namespace RecoveryFormat

#endif
