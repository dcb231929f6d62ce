/*
 * Turns a key press into a PNG on disk: both bindings run the same function, which picks a free
 * name from the site's folder and the clock, then draws, encodes and writes the view. A
 * std::runtime_error on that way ends as a notice and an empty result, not in the key handler. The
 * bound actions keep references to the host and its document, so both must outlive the shortcuts.
 */
#include "picture/PictureCommands.h"

#include "host/SiteHost.h"
#include "picture/ViewPicture.h"
#include "site/AtomicFile.h"
#include "site/SiteDocument.h"

#include <FL/Enumerations.H>

#include <sys/stat.h>

#include <stdexcept>

const KeyHelp PictureHelp{"Keys", "F12, Print, Ctrl+P", "save a picture; the plan drawing"};

namespace {

// lstat does not follow links, so a symbolic link whose target is gone still counts as a taken
// name.
bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

void PictureCommands::attach(SiteHost& host) {
    const SiteDocument& siteFile = host.services.get<SiteDocument>();
    host.shortcuts.add(FL_F + 12, 0, PictureHelp, [&] { savePictureOfView(host, siteFile); });
    host.shortcuts.add(FL_Print, 0, PictureHelp, [&] { savePictureOfView(host, siteFile); });
}

std::string pictureFileName(const std::string& folder, std::time_t when,
                            const std::string& extension) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string stem = (folder == "." ? "" : folder + "/") + "moundry-" + stamp;
    std::string name = stem + extension;
    for (int n = 2; exists(name); ++n) name = stem + "-" + std::to_string(n) + extension;
    return name;
}

std::string savePictureOfView(SiteHost& host, const SiteDocument& siteFile) {
    const std::string& site = siteFile.fileName();
    const std::string name =
        pictureFileName(site.empty() ? "." : folderOf(site), std::time(nullptr));
    try {
        ViewPicture::take(host).save(name);
    } catch (const std::runtime_error& error) {
        host.showNotice(std::string("No picture saved: ") + error.what());
        return "";
    }
    host.showNotice("Picture saved to " + name);
    return name;
}
