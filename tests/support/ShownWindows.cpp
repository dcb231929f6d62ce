#include "support/ShownWindows.h"

#include "app/SiteDisplay.h"
#include "app/SiteRoster.h"

#include <FL/Fl.H>

#include <vector>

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
    window = new MoundryWindow(50, 50);
    showUntilViewMapped(window);
    ASSERT_TRUE(window->view->shown());
}

void ShownSiteWindowTest::TearDown() {
    delete window;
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
