// The program's window at start-up, each case in a child process started the
// way a shell would start the program: with its standard output closed, or
// a pipe whose reader has gone.

#include "app/StandardStreams.h"

#include "app/MoundryWindow.h"
#include "app/SiteRoster.h"
#include "support/ChildRun.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

// Last: Xlib's macros (None, Status, ...) would break the test framework's headers.
#include <FL/x.H>

namespace {

// The site as the program builds it, shown; then `lines` chosen in the list
// one after the other as clicks would choose them. Returns 0 when the window
// still answers the X server afterwards and the last line chosen is bound.
int showSiteAndChoose(const std::vector<int>& lines) {
    MoundryWindow* window = new MoundryWindow(50, 50);
    addSiteMachines(window);
    window->show();
    for (int i = 0; i < 200 && !window->shown(); ++i) Fl::wait(0.05);
    if (!window->shown()) return 10;
    for (int line : lines) {
        window->machineList->select(line);
        window->machineList->do_callback();
        Fl::check();
    }
    // A round trip: a connection that received foreign bytes is broken by now.
    XSync(fl_display, False);
    Fl::check();
    if (window->site.chosen() != window->site.machines()[std::size_t(lines.back() - 1)]) return 11;
    return 0;
}

}  // namespace

TEST(StandardStreams, ProgramStartedWithStdoutClosedKeepsAnsweringAfterAChoice) {
    const Outcome outcome = runChild({STDOUT_FILENO}, [] {
        prepareStandardStreams();
        fl_open_display();
        if (ConnectionNumber(fl_display) <= 2) return 20;
        return showSiteAndChoose({2, 4});
    });
    EXPECT_TRUE(outcome.finished && outcome.exitStatus == 0) << describe(outcome);
}

TEST(StandardStreams, ReaderGoneTheChoicesFailToPrintButTheProgramGoesOn) {
    const Outcome outcome = runChild({}, [] {
        int ends[2];
        if (pipe(ends) != 0) return 30;
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        prepareStandardStreams();
        return showSiteAndChoose({1, 2, 3});
    });
    EXPECT_TRUE(outcome.finished && outcome.exitStatus == 0) << describe(outcome);
}
