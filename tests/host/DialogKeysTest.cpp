// Keys meant for a dialog that reach the main window instead do nothing
// there: in the window's own loop while a dialog is open and just after it
// closed, and in the real program under a window manager, typed as the
// close's question comes up and as it goes.

#include "host/DialogKeys.h"

#include "app/MoundryWindow.h"
#include "support/ProgramOnScreen.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

// After GoogleTest, whose names Xlib's macros (None) would replace.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

class DialogKeysTest : public ShownSiteTest {};

}  // namespace

TEST(DialogKeys, HoldsFromTheOpeningToAMomentAfterTheClosing) {
    using Clock = DialogKeys::Clock;
    const auto seconds = [](double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    };
    EXPECT_FALSE(DialogKeys::holding()) << "no dialog opened yet";
    Clock::time_point closed;
    {
        const DialogKeys::Open outer;
        {
            const DialogKeys::Open inner;  // a report after a chooser
        }
        EXPECT_TRUE(DialogKeys::holding(Clock::now() + seconds(10))) << "the outer one is open";
        closed = Clock::now();
    }
    EXPECT_TRUE(DialogKeys::holding(closed + seconds(DialogKeys::QuietSeconds - 0.05)));
    EXPECT_FALSE(DialogKeys::holding(Clock::now() + seconds(DialogKeys::QuietSeconds + 0.05)));
}

// 1 chooses the first machine: held back while a dialog is open and just
// after, it chooses it once the moment has passed.
TEST_F(DialogKeysTest, TheWindowsKeysDoNothingWhileADialogIsOpenAndJustAfter) {
    ASSERT_EQ(window->site.chosen(), nullptr);
    {
        const DialogKeys::Open open;
        EXPECT_FALSE(press('1', 0, "1"));
        EXPECT_EQ(window->site.chosen(), nullptr) << "while the dialog is open";
    }
    EXPECT_FALSE(press('1', 0, "1"));
    EXPECT_EQ(window->site.chosen(), nullptr) << "just after it closed";
    pause(DialogKeys::QuietSeconds + 0.05);
    EXPECT_TRUE(press('1', 0, "1"));
    EXPECT_EQ(window->site.chosen(), window->site.machines()[0]);
}

// The close's question on a changed site file, under the window manager: a
// machine's number typed at the window as the question comes up, or right
// after Enter has answered it, chooses nothing; one typed a second later
// does. The window prints each machine chosen.
TEST(DialogKeysProgram, KeysTypedAsTheQuestionComesAndGoesDoNothing) {
    ProgramOnScreen run(true, "dialog-keys-test");
    ASSERT_EQ(run.screen.failure, "");
    XDisplay* const display = run.screen.display;
    const fs::path site = run.copyExample("dig-and-dump.moundry.json");
    const std::string title = "moundry-dialog-keys-test";
    const XWindow window = run.start({"-title", title, "-notooltips", site.string()}, title);
    ASSERT_NE(window, 0u);

    sendText(display, window, "1a");  // the first machine drops a rock: a change
    pause(0.3);
    sendKey(display, window, XK_Escape);
    sendText(display, window, "2");
    const XWindow question = waitForNamedWindow(display, "Moundry", 10);
    ASSERT_NE(question, 0u) << "no question";
    pause(0.5);
    sendKey(display, question, XK_Return);
    sendText(display, window, "3");
    pause(1.0);
    sendText(display, window, "4");
    pause(0.5);

    const ProgramRun ended = run.finish(true);
    EXPECT_EQ(ended.out, "Selected Machine 1 'Bulldozer'\nSelected Machine 4 'TruckCrane'\n");
}
