#include "picture/PictureCommands.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "picture/ViewPicture.h"
#include "site/AtomicFile.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

void addPictureKeys(MoundryWindow* window) {
    window->shortcuts.add(FL_F + 12, 0, [window] { savePictureOfView(window); });
    window->shortcuts.add(FL_Print, 0, [window] { savePictureOfView(window); });
}

std::string pictureFileName(const std::string& folder, std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string stem = (folder == "." ? "" : folder + "/") + "moundry-" + stamp;
    std::string name = stem + ".png";
    for (int n = 2; exists(name); ++n) name = stem + "-" + std::to_string(n) + ".png";
    return name;
}

std::string savePictureOfView(MoundryWindow* window) {
    const std::string& site = window->siteFile.fileName();
    const std::string name =
        pictureFileName(site.empty() ? "." : folderOf(site), std::time(nullptr));
    try {
        ViewPicture::take(*window->view).save(name);
    } catch (const std::runtime_error& error) {
        window->view->notice.show(window->view, std::string("No picture saved: ") + error.what());
        return "";
    }
    window->view->notice.show(window->view, "Picture saved to " + name);
    return name;
}

int writeViewPicture(MoundryWindow* window, const std::string& path) {
    // The toolkit maps the view soon after the window; a display that never
    // does gets ten seconds.
    for (int i = 0; i < 200 && !window->view->shown(); ++i) Fl::wait(0.05);
    if (!window->view->shown()) {
        std::fprintf(stderr, "moundry: the view was never shown, no picture written\n");
        return 1;
    }
    Fl::check();
    try {
        ViewPicture::take(*window->view).save(path);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "moundry: %s\n", error.what());
        return 1;
    }
    return 0;
}
