#ifndef MOUNDRY_TESTS_SHOWNWINDOWS_H
#define MOUNDRY_TESTS_SHOWNWINDOWS_H

#include "app/MoundryWindow.h"

#include <FL/Fl_Gl_Window.H>
#include <gtest/gtest.h>

class Fl_Surface_Device;

// A fresh main window for each test, with no machines listed (a test adds
// its own; ShownSiteTest adds the site's four), shown until its site view is
// mapped, and deleted after the test.
class ShownSiteWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Whether the window is shown. One that is not needs no display: while
    // it lives, the toolkit measures text by its size alone and draws nothing
    // (TextMeasureSurface), as the program does with no display.
    virtual bool showsWindow() const { return true; }

    MoundryWindow* window = nullptr;

private:
    Fl_Surface_Device* surfaceBefore = nullptr;  // current before an unshown window's test
};

// The program's window with the site's four machines, shown and mapped,
// kept (with its machines) for the whole test program as the program keeps
// its own.
MoundryWindow* shownSite();

// A GL window that draws nothing (RGB, double-buffered, with depth), shown
// and mapped at (10, 10) with the given size and the title "camera display",
// for code that needs a display to measure and to ask for redraws. One window
// per size for the whole test program.
Fl_Gl_Window* shownDisplay(int width, int height);

#endif
