#ifndef MOUNDRY_TESTS_SHOWNSITE_H
#define MOUNDRY_TESTS_SHOWNSITE_H

#include "support/ShownWindows.h"

#include <vector>

class Fl_Gl_Window;
class Machine;

// Every machine's parameters and every rock, in order.
struct SiteSnapshot {
    std::vector<std::vector<float>> parameters;
    std::vector<float> rocks;  // x, y, z of each rock
};

// A fresh, shown site window with the program's four machines in their start
// poses, and the user's keys and clicks sent through the toolkit's own event
// dispatch, so the focused widget sees a key before the window does.
class ShownSiteTest : public ShownSiteWindowTest {
protected:
    void SetUp() override;

    // Deletes the window and builds a fresh site (for a table of cases that
    // each need the start state).
    void freshSite();

    // Presses a key under this modifier state; `text` is what it types.
    // Returns whether a widget or the window used it.
    bool press(int key, int state = 0, const char* text = "");

    // The mouse pressed and released at (x, y) in the site view.
    void clickView(int x, int y, int button);
    // The wheel turned by dy clicks (away from the user: negative) at (x, y)
    // in the site view.
    void wheelView(int x, int y, int dy);
    // One event of a left-drag at (x, y) in the site view under this
    // modifier state, as the toolkit hands it; the window hears of the press.
    void dragView(int event, int x, int y, int state);
    // A pixel of the view that shows `machine` nearest (event coordinates),
    // near where its centre stands two units up; fails the test when none.
    void pixelOn(Machine& machine, int& x, int& y);
    // The point of the floor under the view's pixel (event coordinates),
    // worked out from GL's own matrices.
    void groundUnder(int x, int y, double& gx, double& gz);
    // Runs `use` with the world camera's matrices loaded in the view's
    // context and its viewport set, then puts the matrices back.
    template <typename Use>
    void withWorldCamera(Use use) {
        worldCameraLoaded(true);
        use();
        worldCameraLoaded(false);
    }

    SiteSnapshot snapshot() const;

private:
    void worldCameraLoaded(bool loaded);
};

// The same site window, built but never shown, for the logic of the site's
// changes, which needs no display.
class UnshownSiteTest : public ShownSiteTest {
protected:
    bool showsWindow() const override { return false; }
};

// The RGB picture in the view's back buffer, as its last draw left it (the
// view's context is made current).
std::vector<unsigned char> backBufferPicture(Fl_Gl_Window* view);

// The snapshots hold exactly the same bits.
bool sameBits(const SiteSnapshot& a, const SiteSnapshot& b);

#endif
