#include "app/Screenshot.h"

#include "app/CommandLine.h"
#include "app/DesktopWindow.h"
#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "picture/OffscreenContext.h"
#include "picture/TextMeasureSurface.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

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

ViewPicture commandPicture(SiteDisplay& view, const CommandLine& command, ViewLayers::Frame frame) {
    int width = 0, height = 0;
    command.pictureSize(view.w(), view.h(), width, height);
    const bool asShown = view.shown() && width == view.w() && height == view.h();
    SiteHost& host = *view.window;
    return asShown ? ViewPicture::take(host, frame) : ViewPicture::draw(host, width, height, frame);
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
