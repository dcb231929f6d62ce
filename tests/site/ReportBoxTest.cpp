// The box that reports a site file that could not be opened stays on the
// screen, under a window manager, however long its message: the message is
// wrapped in the box, and the whole of it is on standard error.

#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

// After GoogleTest, whose names Xlib's macros (None) would replace.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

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
    PrivateDisplay screen(true);
    ASSERT_EQ(screen.failure, "");
    const fs::path folder =
        fs::temp_directory_path() / ("moundry-report-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    // A machine's misspelt name, long enough that the message would not fit
    // on one line of any screen.
    const std::string name = "Excavater" + std::string(200, 'x');
    const fs::path site = folder / "a-quarry-with-a-rather-long-name.moundry.json";
    std::ofstream(site) << R"({"format": "moundry-site", "version": 1, "machines": [{"name": ")"
                        << name << R"("}]})";

    const std::string title = "moundry-report-test";
    const pid_t program =
        startProgram({"-title", title, "-notooltips"}, folder,
                     {"DISPLAY=" + screen.name, "HOME=" + (folder / "home").string(),
                      "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"});
    const XWindow window = waitForNamedWindow(screen.display, title, 30);
    ASSERT_NE(window, 0u);
    pause(0.5);
    sendKey(screen.display, window, XK_o, ControlMask);
    const XWindow chooser = waitForNamedWindow(screen.display, "Open Site", 30);
    ASSERT_NE(chooser, 0u);
    pause(1.0);  // its folder listed
    // GTK's chooser opens its place for a typed name on the first "/".
    sendText(screen.display, chooser, "/");
    pause(0.5);
    sendText(screen.display, chooser, site.string().substr(1));
    pause(0.5);
    sendKey(screen.display, chooser, XK_Return);

    const XWindow box = waitForNamedWindow(screen.display, "Moundry", 30);
    ASSERT_NE(box, 0u) << "no report";
    pause(0.5);  // placed by the manager
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(screen.display, box, &attributes));
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(screen.display, box, DefaultRootWindow(screen.display), 0, 0, &x, &y,
                          &child);
    const int screenWidth = DisplayWidth(screen.display, DefaultScreen(screen.display));
    const int screenHeight = DisplayHeight(screen.display, DefaultScreen(screen.display));
    EXPECT_LE(attributes.width, screenWidth);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + attributes.width, screenWidth) << "its button off the screen";
    EXPECT_LE(y + attributes.height, screenHeight);

    sendKey(screen.display, box, XK_Return);
    pause(0.8);
    sendKey(screen.display, window, XK_Escape);
    const ProgramRun run = finishProgram(program, folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("moundry: The site file was not opened. " + site.string() +
                           ": machines[0].name: no machine is called \"" + name + "\""),
              std::string::npos)
        << run.err;
    fs::remove_all(folder);
}
