#ifndef MOUNDRY_PICTURE_PICTURECOMMANDS_H
#define MOUNDRY_PICTURE_PICTURECOMMANDS_H

#include "host/ShortcutKeys.h"

#include <ctime>
#include <string>

class SiteDocument;
class SiteHost;

// The help's one line for the site's pictures: the view's (F12, Print) and
// the plan drawing (Ctrl+P, bound by the drawings).
extern const KeyHelp PictureHelp;

// Binds F12 and the Print key to savePictureOfView, beside the host's
// SiteDocument's file.
class PictureCommands {
public:
    void attach(SiteHost& host);
};

// Writes the site view's picture as "moundry-<date>-<time>.png" beside the
// site's file, or in the current folder for a site never saved, and tells
// the user where it went (or why it failed) in a notice over the view.
// Returns the file's name, or an empty string after a failure.
std::string savePictureOfView(SiteHost& host, const SiteDocument& siteFile);

// The name a picture taken at `when` (local time) gets in `folder`, with
// "-2", "-3", ... added when a file of that name is there already; a
// recording gets the same name with its own extension.
std::string pictureFileName(const std::string& folder, std::time_t when,
                            const std::string& extension = ".png");

#endif
