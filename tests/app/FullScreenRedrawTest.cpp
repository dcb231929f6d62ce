// Under a window manager the real program's picture after F11, on and off,
// is the picture it gives once its windows are all drawn again: a change of
// size leaves nothing of an earlier frame or of other windows on the screen.

#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The screen over the window once it holds still: the same twice, a fifth
// of a second apart (a loaded machine, or the sanitizer build, may still be
// drawing), or as it is after 20 s.
ScreenPicture settledScreenOver(XDisplay* display, XWindow window) {
    ScreenPicture last = screenOver(display, window);
    for (int i = 0; i < 100; ++i) {
        pause(0.2);
        ScreenPicture now = screenOver(display, window);
        if (now.width == last.width && now.height == last.height && now.pixels == last.pixels)
            return now;
        last = std::move(now);
    }
    return last;
}

}  // namespace

TEST(FullScreenRedrawTest, AfterF11OnAndOffTheScreenIsWhatADrawAgainGives) {
    PrivateDisplay screen(true);
    ASSERT_EQ(screen.failure, "");
    const fs::path folder =
        fs::temp_directory_path() / ("moundry-fullscreen-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string title = "moundry-fullscreen-test";
    // No tooltips: one would come up under the pointer between two pictures.
    const pid_t program =
        startProgram({"-title", title, "-notooltips"}, folder, {"DISPLAY=" + screen.name});
    const XWindow window = waitForNamedWindow(screen.display, title, 30);
    ASSERT_NE(window, 0u);
    pause(1.0);  // mapped by the manager and drawn

    // The picture a while after each press (soon, and later), once it
    // holds still, against the one after every window is exposed and drawn
    // again: a picture left wrong holds still too.
    int step = 0;
    for (double wait : {0.3, 1.5, 0.3, 1.5}) {
        const bool on = step++ % 2 == 0;
        SCOPED_TRACE(std::string(on ? "full screen on" : "full screen off") + ", after " +
                     std::to_string(wait) + " s");
        sendKey(screen.display, window, XK_F11);
        pause(wait);
        const ScreenPicture after = settledScreenOver(screen.display, window);
        exposeAll(screen.display, window);
        const ScreenPicture again = settledScreenOver(screen.display, window);
        ASSERT_EQ(after.width, again.width);
        ASSERT_EQ(after.height, again.height);
        if (on) {
            EXPECT_EQ(after.width, 1024);
            EXPECT_EQ(after.height, 768);
        } else {
            EXPECT_EQ(after.width, 800);
            EXPECT_EQ(after.height, 600);
        }
        std::size_t differ = 0;
        for (std::size_t i = 0; i < after.pixels.size(); ++i)
            differ += after.pixels[i] != again.pixels[i];
        EXPECT_EQ(differ, 0u) << "bytes that a draw again changed";
    }

    sendKey(screen.display, window, XK_Escape);
    const ProgramRun run = finishProgram(program, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    fs::remove_all(folder);
}
