// The file chooser leaves the program's standard error as it found it: the
// toolkit's chooser (GTK's, where GTK 2 is installed, else the toolkit's
// own) in a home that has no ~/.local/share yet, a file chosen and opened,
// the window closed, the sanitizer build's leak check at the end included.

#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

TEST(FileChooserTest, ChoosingAFileLeavesStandardErrorClean) {
    PrivateDisplay screen(false);
    ASSERT_EQ(screen.failure, "");
    const fs::path folder =
        fs::temp_directory_path() / ("moundry-chooser-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
    const fs::path site = folder / "quarry.moundry.json";
    fs::copy_file(fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json", site);

    const pid_t program =
        startProgram({}, folder,
                     {"DISPLAY=" + screen.name, "HOME=" + (folder / "home").string(),
                      "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"});
    const XWindow window = waitForNamedWindow(screen.display, "Moundry", 30);
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sendKey(screen.display, window, XK_o, ControlMask);
    const XWindow chooser = waitForNamedWindow(screen.display, "Open Site", 30);
    ASSERT_NE(chooser, 0u);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // its folder listed
    // GTK's chooser opens its place for a typed name on the first "/".
    sendText(screen.display, chooser, "/");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sendText(screen.display, chooser, site.string().substr(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sendKey(screen.display, chooser, XK_Return);
    const XWindow opened = waitForNamedWindow(screen.display, "quarry.moundry.json — Moundry", 30);
    EXPECT_NE(opened, 0u) << "the chosen file was not opened";

    // Keys the window gets just after a dialog closed are the dialog's.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sendKey(screen.display, window, XK_Escape);
    const ProgramRun run = finishProgram(program, folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    fs::remove_all(folder);
}
