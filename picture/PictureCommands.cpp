#include "picture/PictureCommands.h"

#include "app/CommandLine.h"
#include "app/DesktopWindow.h"
#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "picture/OffscreenContext.h"
#include "picture/TextMeasureSurface.h"
#include "picture/ViewPicture.h"
#include "site/AtomicFile.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/x.H>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

void prepareScreenshot(const CommandLine& command) {
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    bool offscreen = false;
    if (command.sizeWidth != 0) {
        try {
            OffscreenContext::shared();
            offscreen = true;
        } catch (const std::runtime_error&) {
            // Drawn in the shown window's context instead, when there is one.
        }
    }
    // -display has put its name in $DISPLAY; the toolkit takes the connection.
    if (!offscreen) {
        if (Display* display = XOpenDisplay(nullptr)) {
            fl_open_display(display);
            return;
        }
    }
    static TextMeasureSurface* measuring = new TextMeasureSurface;
    measuring->set_current();
}

bool prepareViewForPictures(MoundryWindow* window, CommandLine& command) {
    if (fl_display) {
        command.show(window);
        // The toolkit maps the view soon after the window; a display that
        // never does gets ten seconds.
        for (int i = 0; i < 200 && !window->view->shown(); ++i) Fl::wait(0.05);
        if (!window->view->shown()) return false;
        Fl::check();
    } else if (!command.geometry.empty()) {
        // The size -geometry gives the shown window, raised to the smallest.
        int x = 0, y = 0;
        unsigned width = 0, height = 0;
        const int given = XParseGeometry(command.geometry.c_str(), &x, &y, &width, &height);
        if ((given & WidthValue) && (given & HeightValue))
            window->resize(window->x(), window->y(), std::max(int(width), MinWidth),
                           std::max(int(height), MinHeight));
    }
    return true;
}

ViewPicture commandPicture(SiteDisplay& view, const CommandLine& command) {
    int width = 0, height = 0;
    command.pictureSize(view.w(), view.h(), width, height);
    const bool asShown = view.shown() && width == view.w() && height == view.h();
    return asShown ? ViewPicture::take(view) : ViewPicture::draw(view, width, height);
}

int writeScreenshot(MoundryWindow* window, CommandLine& command) {
    if (!prepareViewForPictures(window, command)) {
        std::fprintf(stderr, "moundry: the view was never shown, no picture written\n");
        return 1;
    }
    try {
        commandPicture(*window->view, command).save(command.screenshot);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "moundry: %s\n", error.what());
        return 1;
    }
    return 0;
}
