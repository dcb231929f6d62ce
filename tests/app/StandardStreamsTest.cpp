// The standard streams at start-up, each case in a child process started the
// way a shell would start the program: with some of its standard descriptors
// closed, or with its standard output a pipe whose reader has gone.

#include "app/StandardStreams.h"

#include "app/MoundryWindow.h"
#include "app/SiteRoster.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Status, ...) would break the test framework's headers.
#include <FL/x.H>

namespace {

// How a child process ended: its exit status, or the signal that ended it,
// or that it was still running after the time allowed (then it is killed).
struct Outcome {
    bool finished = false;
    int exitStatus = -1;
    int signal = 0;
};

std::string describe(const Outcome& outcome) {
    if (!outcome.finished) return "still running after the time allowed (hung)";
    if (outcome.signal) return "killed by signal " + std::to_string(outcome.signal);
    return "exit status " + std::to_string(outcome.exitStatus);
}

// Runs `body` in a forked child, after closing the descriptors in `closed`,
// and returns how the child ended. The body's result is the child's exit
// status.
Outcome runChild(std::initializer_list<int> closed, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        for (int descriptor : closed) close(descriptor);
        _exit(body());
    }
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.finished = true;
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
    return outcome;
}

bool isDevNull(int descriptor) {
    struct stat opened, devNull;
    return fstat(descriptor, &opened) == 0 && stat("/dev/null", &devNull) == 0 &&
           S_ISCHR(opened.st_mode) && opened.st_rdev == devNull.st_rdev;
}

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

TEST(StandardStreams, ClosedDescriptorsAreOpenedOnDevNullAndOpenOnesKept) {
    const std::vector<std::vector<int>> cases = {{0}, {1}, {2}, {1, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : cases) {
        std::string name;
        for (int descriptor : closed) name += std::to_string(descriptor) + " ";
        const Outcome outcome = runChild({}, [&] {
            struct stat before[3];
            for (int descriptor = 0; descriptor < 3; ++descriptor)
                fstat(descriptor, &before[descriptor]);
            for (int descriptor : closed) close(descriptor);
            if (!prepareStandardStreams()) return 1;
            for (int descriptor = 0; descriptor < 3; ++descriptor) {
                bool wasClosed = false;
                for (int c : closed) wasClosed = wasClosed || c == descriptor;
                struct stat now;
                if (fstat(descriptor, &now) != 0) return 2;
                if (wasClosed && !isDevNull(descriptor)) return 3;
                if (!wasClosed && (now.st_ino != before[descriptor].st_ino ||
                                   now.st_dev != before[descriptor].st_dev))
                    return 4;
            }
            // Standard input reads, the others write.
            if ((fcntl(0, F_GETFL) & O_ACCMODE) == O_WRONLY) return 5;
            if ((fcntl(1, F_GETFL) & O_ACCMODE) == O_RDONLY) return 6;
            // The next descriptor the program opens lies past the standard three.
            const int next = open("/dev/null", O_RDONLY);
            return next > 2 ? 0 : 7;
        });
        EXPECT_TRUE(outcome.finished && outcome.exitStatus == 0)
            << "closed " << name << ": " << describe(outcome);
    }
}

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
