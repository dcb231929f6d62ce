#include "support/ShownWindows.h"

#include "app/SiteDisplay.h"
#include "app/SiteRoster.h"
#include "picture/TextMeasureSurface.h"

#include <FL/Fl.H>
#include <FL/Fl_Device.H>

#include <vector>

// The toolkit's window that holds the keyboard focus as the X server sees
// it (the toolkit's own, set as a key reaches a window). Focusing a widget
// of another window asks the X server to activate that window.
extern Fl_Window* fl_xfocus;

namespace {

class BlankDisplay : public Fl_Gl_Window {
public:
    BlankDisplay(int width, int height) : Fl_Gl_Window(10, 10, width, height, "camera display") {
        mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
    }
    void draw() override {}
};

// Shows the window and waits until the X server has exposed it (before
// that the toolkit draws none of it, so every widget would keep its damage)
// and, five seconds at most, until its site view is mapped.
void showUntilViewMapped(MoundryWindow* window) {
    window->show();
    window->wait_for_expose();
    for (int i = 0; i < 100 && !window->view->shown(); ++i) Fl::wait(0.05);
    Fl::check();
}

}  // namespace

void ShownSiteWindowTest::SetUp() {
    if (!showsWindow()) {
        static TextMeasureSurface* measuring = new TextMeasureSurface;
        surfaceBefore = Fl_Surface_Device::surface();
        measuring->set_current();
    }
    window = new MoundryWindow(50, 50);
    if (!showsWindow()) {
        // Focused as if it were shown and had the focus, which the X server
        // would otherwise be asked for.
        fl_xfocus = window;
        return;
    }
    showUntilViewMapped(window);
    ASSERT_TRUE(window->view->shown());
}

void ShownSiteWindowTest::TearDown() {
    if (fl_xfocus == window) fl_xfocus = nullptr;
    delete window;
    if (surfaceBefore) surfaceBefore->set_current();
}

MoundryWindow* shownSite() {
    static MoundryWindow* site = [] {
        MoundryWindow* window = new MoundryWindow(50, 50);
        addSiteMachines(window);
        showUntilViewMapped(window);
        return window;
    }();
    return site;
}

Fl_Gl_Window* shownDisplay(int width, int height) {
    // Kept for the whole program, and reachable from here until its end.
    struct Shown {
        int width, height;
        BlankDisplay* display;
    };
    static std::vector<Shown> displays;
    for (const Shown& shown : displays)
        if (shown.width == width && shown.height == height) return shown.display;
    BlankDisplay* display = new BlankDisplay(width, height);
    displays.push_back({width, height, display});
    display->show();
    while (!display->shown()) Fl::wait(0.05);
    Fl::check();
    return display;
}
