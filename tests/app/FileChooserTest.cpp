// The file chooser leaves the program's standard error as it found it: the
// toolkit's chooser (GTK's, where GTK 2 is installed, else the toolkit's
// own) in a home that has no ~/.local/share yet, a file chosen and opened,
// the window closed, the sanitizer build's leak check at the end included.

#include "support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

TEST(FileChooserTest, ChoosingAFileLeavesStandardErrorClean) {
    ProgramOnScreen run(false, "chooser-test");
    ASSERT_EQ(run.screen.failure, "");
    const fs::path site = run.copyExample("quarry.moundry.json");

    const XWindow window = run.start({}, "Moundry");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(run.openThroughChooser(window, site));
    const XWindow opened =
        waitForNamedWindow(run.screen.display, "quarry.moundry.json — Moundry", 30);
    EXPECT_NE(opened, 0u) << "the chosen file was not opened";

    // Keys the window gets just after a dialog closed are the dialog's.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sendKey(run.screen.display, window, XK_Escape);
    const ProgramRun ended = run.finish();
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.err, "");
}
