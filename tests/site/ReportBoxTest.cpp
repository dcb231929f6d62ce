// The box that reports a site file that could not be opened stays on the
// screen, under a window manager, however long its message: the message is
// wrapped in the box, and the whole of it is on standard error.

#include "support/ProgramOnScreen.h"

#include <gtest/gtest.h>

// After GoogleTest, whose names Xlib's macros (None) would replace.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

TEST(ReportBoxTest, ABrokenSiteFilesLongMessageStaysOnTheScreen) {
    ProgramOnScreen run(true, "report-test");
    ASSERT_EQ(run.screen.failure, "");
    XDisplay* const display = run.screen.display;
    // A machine's misspelt name, long enough that the message would not fit
    // on one line of any screen.
    const std::string name = "Excavater" + std::string(200, 'x');
    const fs::path site = run.folder / "a-quarry-with-a-rather-long-name.moundry.json";
    std::ofstream(site) << R"({"format": "moundry-site", "version": 1, "machines": [{"name": ")"
                        << name << R"("}]})";

    const std::string title = "moundry-report-test";
    const XWindow window = run.start({"-title", title, "-notooltips"}, title);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(run.openThroughChooser(window, site));

    const XWindow box = waitForNamedWindow(display, "Moundry", 30);
    ASSERT_NE(box, 0u) << "no report";
    pause(0.5);  // placed by the manager
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, box, &attributes));
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, box, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    EXPECT_LE(attributes.width, screenWidth);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + attributes.width, screenWidth) << "its button off the screen";
    EXPECT_LE(y + attributes.height, screenHeight);

    sendKey(display, box, XK_Return);
    pause(0.8);
    sendKey(display, window, XK_Escape);
    const ProgramRun ended = run.finish();
    EXPECT_EQ(ended.status, 0);
    EXPECT_NE(ended.err.find("moundry: The site file was not opened. " + site.string() +
                             ": machines[0].name: no machine is called \"" + name + "\""),
              std::string::npos)
        << ended.err;
}
