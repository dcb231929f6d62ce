#ifndef MOUNDRY_SITE_SITEFILE_H
#define MOUNDRY_SITE_SITEFILE_H

#include "scene/SiteState.h"
#include "site/ParameterLimits.h"

#include <string>

// Site files on disk. Both throw SiteFileError, whose message names the file.

// Reads the whole file and checks it; returns the site it describes, with
// what it leaves out taken from `start`. With `limits`, a parameter beyond
// its slider's range loads clamped to it, noted in `clamped` with the
// file's name (see ParameterLimits).
SiteState loadSiteFile(const std::string& path, const SiteState& start,
                       const ParameterLimits* limits = nullptr,
                       ParameterLimits::ClampedList* clamped = nullptr);

// Writes the site in one step (see writeFileAtomically): after a failure the
// old file is as it was.
void saveSiteFile(const std::string& path, const SiteState& site);

#endif
