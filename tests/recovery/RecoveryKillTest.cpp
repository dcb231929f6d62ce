#include "fuzz/FuzzChecks.h"
#include "recovery/RecoveryFormat.h"
#include "recovery/RecoveryStore.h"
#include "site/SiteFileError.h"
#include "support/FileText.h"
#include "support/PrivateDisplay.h"

#include <gtest/gtest.h>

// After GoogleTest, whose names Xlib's macros (None) would replace.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The real program, killed with SIGKILL at random moments while the user
// adds rocks (its recovery writes included, each a few megabytes of
// keyframes long): the recovery file it leaves always reads whole and holds
// every change made more than two seconds before the kill. And a close ends
// the process promptly whatever is under way.
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The sanitizers slow the program several times over, and the keys sent to it
// wait in its queue meanwhile: there every recovery file must still read
// whole and the process must end, but the time bounds hold for the program as
// it is built to run.
#ifdef MOUNDRY_SANITIZED
constexpr bool TimeBounds = false;
#else
constexpr bool TimeBounds = true;
#endif

// A never-saved site with the excavator chosen and enough keyframes that a
// recovery write takes a while.
std::string keptSite(std::size_t keyframes) {
    SiteState site = FuzzChecks::startSite();
    site.selected = "Excavator";
    for (std::size_t i = 0; i < keyframes; ++i)
        site.keyframes.push_back({double(i), site.machines});
    return RecoveryFormat::write({"", "2026-12-24T10:00:00", site});
}

// Other tests' windows come and go on a shared display: a window gone
// between listing and asking its name is no error of this test's (Xlib's
// own handler would end the process, leaving the program it started).
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

class RecoveryKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        XSetErrorHandler(ignoreXErrors);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        state = fs::temp_directory_path() / ("moundry-kill-test-" + std::to_string(::getpid()));
        folder = state / "moundry" / "recovery";
    }
    void TearDown() override {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        XCloseDisplay(display);
        fs::remove_all(state);
    }

    // Starts `moundry --recover` on a fresh recovery folder holding `kept`,
    // and waits for its window.
    Window start(const std::string& kept) {
        fs::remove_all(state);
        fs::create_directories(folder);
        std::ofstream(folder / "site-20261224-100000-1.json", std::ios::binary) << kept;
        const std::string stateHome = state.string();
        // A title of its own: other tests' windows may share the display.
        const std::string title = "moundry-kill-test-" + std::to_string(::getpid());
        child = ::fork();
        if (child == 0) {
            // The program ends with this test, however the test ends.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
            // A recording of a site never saved goes into the current folder.
            if (::chdir(stateHome.c_str()) != 0) ::_exit(126);
            std::freopen("/dev/null", "w", stdout);
            ::execl(MOUNDRY_PROGRAM, MOUNDRY_PROGRAM, "--recover", "-title", title.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end) {
            if (const Window window = findNamedWindow(display, title)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));  // mapped, drawn
                return window;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "no window";
        return 0;
    }

    // The killed program's own recovery file, if it wrote one.
    fs::path ownFile() const {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != "site-20261224-100000-1.json" && entry.path().extension() == ".json")
                return entry.path();
        }
        return {};
    }

    Display* display = nullptr;
    pid_t child = -1;
    fs::path state, folder;
};

}  // namespace

TEST_F(RecoveryKillTest, AKillLosesAtMostTheLastTwoSeconds) {
    const std::string kept = keptSite(6000);
    std::mt19937 random(std::random_device{}());
    int roundsWithAFile = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Window window = start(kept);
        ASSERT_NE(window, 0u);
        // Rocks added at random gaps; the kill comes 1 to 5 s in.
        std::vector<Clock::time_point> presses;
        const auto killAt = Clock::now() + std::chrono::milliseconds(1000 + random() % 4000);
        while (Clock::now() < killAt) {
            sendKey(display, window, XK_a);
            presses.push_back(Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
        }
        ::kill(child, SIGKILL);
        const auto killed = Clock::now();
        ::waitpid(child, nullptr, 0);
        child = -1;

        std::size_t older = 0;
        for (const auto& press : presses)
            if (killed - press > std::chrono::seconds(2)) ++older;
        const fs::path own = ownFile();
        if (own.empty()) {
            if (TimeBounds) {
                EXPECT_EQ(older, 0u) << "changes more than 2 s old, and no recovery file";
            }
            continue;
        }
        ++roundsWithAFile;
        try {
            const RecoveredSite site = RecoveryFormat::read(fileText(own), FuzzChecks::startSite());
            if (TimeBounds) {
                EXPECT_GE(site.site.rocks.size(), older) << presses.size() << " rocks added";
            }
            EXPECT_EQ(site.site.keyframes.size(), 6000u);
        } catch (const SiteFileError& error) {
            ADD_FAILURE() << own << " is torn: " << error.what();
        }
    }
    EXPECT_GT(roundsWithAFile, 0);
}

// Escape closes the never-saved site at once, and so does the title bar's
// close while a recording runs; the process ends within half a second of
// either, with a recovery write, a playback or the recording under way. The
// changed site is kept, and the cut recording leaves no file.
TEST_F(RecoveryKillTest, TheProcessEndsPromptlyAfterTheClose) {
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "closed while recording" : "Escape while playing");
        const Window window = start(keptSite(6000));
        ASSERT_NE(window, 0u);
        sendKey(display, window, XK_a);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        if (recording) {
            sendKey(display, window, XK_F12, ControlMask);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        } else {
            sendKey(display, window, XK_p);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const auto closed = Clock::now();
        if (recording)
            sendClose(display, window);
        else
            sendKey(display, window, XK_Escape);
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0 &&
               Clock::now() - closed < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const double took = std::chrono::duration<double>(Clock::now() - closed).count();
        child = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (TimeBounds) {
            EXPECT_LT(took, 0.5);
        }
        // The changed site, never saved, is kept.
        EXPECT_FALSE(ownFile().empty());
        for (const auto& entry : fs::directory_iterator(state))
            EXPECT_NE(entry.path().extension(), ".webp")
                << entry.path() << " left by the recording";
    }
}

// Ended by SIGTERM, SIGINT or SIGHUP (a session's end, Ctrl+C in its
// terminal, the terminal closed) a few seconds after its start, the program
// leaves its unsaved work for the next start to find at once, as a kill
// does.
TEST_F(RecoveryKillTest, WorkLeftBySigtermSigintOrSighupIsFoundAtOnce) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        const Window window = start(keptSite(1));
        ASSERT_NE(window, 0u);
        sendKey(display, window, XK_a);
        // Its recovery file, written within two seconds of the change.
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (ownFile().empty() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const fs::path own = ownFile();
        ASSERT_FALSE(own.empty()) << "no recovery file";
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        child = -1;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);

        RecoveryStore next(folder.string());
        ASSERT_TRUE(next.open());
        EXPECT_EQ(next.leftByUncleanEnd, std::vector<std::string>{own.string()});
        next.close(false);
    }
}
