#include "recovery/RecoveryFormat.h"
#include "recovery/RecoveryStore.h"
#include "recovery/RecoveryWriter.h"
#include "recovery/SiteRecovery.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "host/ViewNotice.h"
#include "site/SiteFile.h"
#include "site/SiteFileError.h"
#include "site/SiteFormat.h"
#include "support/FileText.h"
#include "support/ProgramRun.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Puts a file's change time `seconds` into the past.
void age(const fs::path& path, int seconds) {
    const timespec when[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), when, 0);
}

// Runs the toolkit's loop for this long.
void runFor(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) Fl::wait(0.01);
}

SiteState smallSite() {
    SiteState site;
    site.machines = {{"Excavator", {{"X", 1.5f}, {"Arm", 30}}}};
    site.rocks = {Rock(1, 2, 3)};
    site.camera.distance = 200;
    return site;
}

}  // namespace

// A recovery file holds the site in the site file's own form inside its own
// document; it reads back the same, and a site file is never taken for a
// recovery file nor the other way round.
TEST(RecoveryFormatTest, KeepsTheSiteAndIsNoSiteFile) {
    RecoveredSite kept{"/home/u/quarry.moundry.json", "2026-12-24T14:32:05", smallSite()};
    kept.site.plan.unit = SiteUnit("mm", 250);  // the unit is kept with the rest
    kept.site.plan.north = 30;
    const std::string text = RecoveryFormat::write(kept);
    const RecoveredSite back = RecoveryFormat::read(text, smallSite());
    EXPECT_EQ(back.file, kept.file);
    EXPECT_EQ(back.written, kept.written);
    EXPECT_TRUE(back.site == kept.site);
    EXPECT_EQ(RecoveryFormat::clockTime(back.written), "14:32");
    EXPECT_EQ(RecoveryFormat::read(RecoveryFormat::write({"", "t", smallSite()}), smallSite()).file,
              "");

    const std::string siteFile = SiteFormat::write(smallSite());
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {siteFile, "format: not a recovery file (expected \"moundry-recovery\")"},
        {"{\"format\": \"moundry-recovery\", \"version\": 1, \"site\": 3}",
         "site: expected a site (a JSON object), found a number"},
        {"{\"format\": \"moundry-recovery\", \"version\": 1}", "site: missing"},
        {"{\"format\": \"moundry-recovery\", \"version\": 1, \"site\": {\"format\": "
         "\"moundry-site\", \"version\": 1, \"rocks\": [[1, 2]]}}",
         "site.rocks[0]: expected 3 numbers, found 2"},
        {"{\"format\": \"moundry-recovery\", \"version\": 2}",
         "version: version 2 is newer than this program reads (1)"},
        {"{\"format\": \"moundry-recovery\", \"version\": 1, \"file\": 7}",
         "file: expected a file name or null, found another value"},
        {"{\"format\": \"moundry-recovery\", \"version\": 1, \"file\": null, \"file\": null}",
         "file: the member is given twice"},
        {text.substr(0, text.size() / 2), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        try {
            RecoveryFormat::read(c.text, smallSite());
            ADD_FAILURE() << "read";
        } catch (const SiteFileError& error) {
            if (!c.message.empty()) {
                EXPECT_EQ(std::string(error.what()), c.message);
            }
        }
    }
    try {
        SiteFormat::read(text, smallSite());
        ADD_FAILURE() << "a recovery file read as a site file";
    } catch (const SiteFileError& error) {
        EXPECT_EQ(std::string(error.what()), "format: not a site file (expected \"moundry-site\")");
    }
}

class RecoveryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("moundry-recovery-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                 "state" / "moundry" / "recovery";
        fs::remove_all(folder.parent_path().parent_path().parent_path());
    }
    void TearDown() override { fs::remove_all(folder.parent_path().parent_path().parent_path()); }

    fs::path folder;
};

// The folder follows XDG_STATE_HOME (an absolute one), else ~/.local/state.
TEST_F(RecoveryStoreTest, FolderFollowsTheStateHome) {
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string saved = state ? state : "";
    ::setenv("XDG_STATE_HOME", "/var/x", 1);
    EXPECT_EQ(RecoveryStore::defaultFolder(), "/var/x/moundry/recovery");
    ::setenv("XDG_STATE_HOME", "relative", 1);
    EXPECT_EQ(RecoveryStore::defaultFolder(),
              std::string(std::getenv("HOME")) + "/.local/state/moundry/recovery");
    if (state)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

// A program that ends without closing leaves its lock: the next one finds
// its file among those an unclean end left; a clean close leaves nothing to
// report. A running program's file is never among the kept ones.
TEST_F(RecoveryStoreTest, ALeftLockMarksAnUncleanEnd) {
    auto program = [&](bool cleanly, bool changed) {
        const pid_t child = ::fork();
        if (child == 0) {
            RecoveryStore store(folder.string());
            if (!store.open()) ::_exit(1);
            if (changed) store.write("{}");
            if (cleanly) store.close(changed);
            ::_exit(0);  // no destructor: as a kill leaves it
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(status, 0);
    };
    program(true, false);
    program(true, true);
    program(false, true);
    for (const auto& entry : fs::directory_iterator(folder)) age(entry.path(), 60);

    RecoveryStore store(folder.string());
    ASSERT_TRUE(store.open());
    ASSERT_EQ(store.leftByUncleanEnd.size(), 1u);
    const std::vector<std::string> kept = store.keptFiles();
    EXPECT_EQ(kept.size(), 2u) << "the kept closed one and the killed one";

    RecoveryStore other(folder.string());
    ASSERT_TRUE(other.open());
    EXPECT_TRUE(other.leftByUncleanEnd.empty()) << "the left lock was taken away";
    store.write("{}");
    for (const std::string& file : other.keptFiles()) EXPECT_NE(file, store.ownFile());
    other.close(false);
    store.close(false);
}

// A lock nobody holds yet, made a moment ago, is a program starting while
// that program runs; once it has ended, the lock is left behind at once and
// its recovery file is found.
TEST_F(RecoveryStoreTest, AYoungLockIsLeftBehindOnceItsProgramHasEnded) {
    fs::create_directories(folder);
    const pid_t starting = ::fork();
    if (starting == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string stem =
        (folder / ("site-20270101-000000-" + std::to_string(starting))).string();
    writeFileText(stem + ".lock", "");
    writeFileText(stem + ".json", "{}");
    {
        RecoveryStore store(folder.string());
        ASSERT_TRUE(store.open());
        EXPECT_TRUE(store.leftByUncleanEnd.empty());
        EXPECT_TRUE(fs::exists(stem + ".lock")) << "a starting program's lock was taken";
        store.close(false);
    }
    ::kill(starting, SIGKILL);
    ::waitpid(starting, nullptr, 0);
    RecoveryStore store(folder.string());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.leftByUncleanEnd, std::vector<std::string>{stem + ".json"});
    EXPECT_FALSE(fs::exists(stem + ".lock"));
    store.close(false);
}

// Closing keeps the seven newest kept files, this program's among them when
// it is kept, and an unreadable file is moved aside, never deleted.
TEST_F(RecoveryStoreTest, KeepsTheSevenNewestAndMovesAside) {
    fs::create_directories(folder);
    for (int i = 0; i < 9; ++i) {
        const fs::path file = folder / ("site-2026010" + std::to_string(i) + "-000000-1.json");
        writeFileText(file, "{}");
        age(file, 100 - i);
    }
    RecoveryStore store(folder.string());
    ASSERT_TRUE(store.open());
    store.write("{}");
    store.close(true);
    RecoveryStore later(folder.string());
    ASSERT_TRUE(later.open());
    const std::vector<std::string> kept = later.keptFiles();
    ASSERT_EQ(kept.size(), 7u);
    EXPECT_EQ(fs::path(kept[6]).filename(), "site-20260103-000000-1.json");
    const std::string aside = later.moveAside(kept[0]);
    EXPECT_EQ(aside, kept[0] + ".unreadable");
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_EQ(later.keptFiles().size(), 6u);
    later.close(false);
}

// The window's side: changes are written within the delay however long
// they go on, a save removes the file, Ctrl+R brings back the newest kept
// site as one undoable step with its file name, and a close keeps what is
// unsaved.
class SiteRecoveryTest : public ShownSiteTest {
protected:
    // The features this test drives, found through the host.
    SiteRecovery& siteRecovery() { return window->services.get<SiteRecovery>(); }
    ViewNotice& notice() { return window->services.get<ViewNotice>(); }

    void SetUp() override {
        ShownSiteTest::SetUp();
        folder =
            fs::temp_directory_path() / ("moundry-site-recovery-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        ASSERT_TRUE(siteRecovery().start(folder.string()));
    }
    void TearDown() override {
        siteRecovery().finish();
        fs::remove_all(folder);
        ShownSiteTest::TearDown();
    }

    fs::path folder;
};

TEST_F(SiteRecoveryTest, ChangesAreKeptWithinTheDelayAndASaveRemovesThem) {
    const std::string own = siteRecovery().store()->ownFile();
    press('2');
    // A long run of changes, one every 0.1 s: the write is asked for once
    // the delay has passed since the first of them, however many follow
    // (each loop waits at least 0.1 s, so a slow machine only makes fewer).
    int changes = 0;
    bool asked = false;
    for (; changes < 30 && !asked; ++changes) {
        press('a');
        runFor(0.1);
        asked = !siteRecovery().writePending();
    }
    ASSERT_TRUE(asked) << "no write asked for during 3 s of changes";
    EXPECT_LE(changes, int(SiteRecovery::WriteDelay / 0.1 + 0.5) + 1);
    siteRecovery().writer()->finish();
    const RecoveredSite kept =
        RecoveryFormat::read(fileText(own), window->services.get<SiteDocument>().startSite());
    EXPECT_GE(kept.site.rocks.size(), 1u);
    EXPECT_EQ(kept.file, "");

    // A save leaves nothing unsaved: the file goes.
    const fs::path site = folder / "site.moundry.json";
    window->services.get<SiteDocument>().saveTo(site.string());
    siteRecovery().writer()->finish();
    EXPECT_FALSE(fs::exists(own));
    fs::remove(site);
}

TEST_F(SiteRecoveryTest, CtrlRRestoresTheNewestAsOneUndoableStep) {
    SiteState kept = window->site.state();
    kept.rocks = {Rock(5, 1, 5), Rock(6, 1, 6)};
    fs::create_directories(folder);
    const fs::path older = folder / "site-20260101-000000-1.json";
    const fs::path newest = folder / "site-20260102-000000-2.json";
    const fs::path broken = folder / "site-20260103-000000-3.json";
    writeFileText(older, RecoveryFormat::write({"", "2026-01-01T09:00:00", window->site.state()}));
    writeFileText(newest,
                  RecoveryFormat::write({"/tmp/quarry.moundry.json", "2026-01-02T14:32:00", kept}));
    writeFileText(broken, "{\"format\": \"moundry-recovery\"");
    age(older, 300);
    age(newest, 200);
    age(broken, 100);
    const SiteState before = window->site.state();

    testing::internal::CaptureStderr();
    press('r', FL_CTRL);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(broken.string() + " cannot be read"), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(broken.string() + ".unreadable"));
    EXPECT_EQ(window->site.rocks().size(), 2u);
    EXPECT_EQ(window->services.get<SiteDocument>().fileName(), "/tmp/quarry.moundry.json");
    EXPECT_TRUE(window->services.get<SiteDocument>().changedSinceSaved());
    EXPECT_EQ(notice().text, "restored the site from 14:32");

    press('z', FL_CTRL);
    EXPECT_TRUE(window->site.state() == before);
    EXPECT_EQ(window->services.get<SiteDocument>().fileName(), "");
    press('z', FL_CTRL | FL_SHIFT);
    EXPECT_EQ(window->site.rocks().size(), 2u);
    EXPECT_EQ(window->services.get<SiteDocument>().fileName(), "/tmp/quarry.moundry.json");

    // Closing with the restored site unsaved keeps it.
    const std::string own = siteRecovery().store()->ownFile();
    siteRecovery().finish();
    EXPECT_TRUE(fs::exists(own));
    EXPECT_EQ(RecoveryFormat::read(fileText(own), window->services.get<SiteDocument>().startSite())
                  .site.rocks.size(),
              2u);
    ASSERT_TRUE(siteRecovery().start(folder.string()));
}

// After an unclean end (a lock nobody holds) the start says what Ctrl+R
// brings back; after a clean close it says nothing. The notice stays past
// a notice's few seconds, until the user's next key.
TEST_F(SiteRecoveryTest, AnUncleanEndIsNamedInANoticeAtTheStart) {
    siteRecovery().finish();
    notice().clear();
    const fs::path stem = folder / "site-20260101-000000-7";
    writeFileText(stem.string() + ".json",
                  RecoveryFormat::write({"", "2026-01-01T14:32:05", window->site.state()}));
    age(stem.string() + ".json", 60);
    ASSERT_TRUE(siteRecovery().start(folder.string()));
    EXPECT_FALSE(notice().shown()) << "a file without a left lock: a clean close";
    siteRecovery().finish();

    writeFileText(stem.string() + ".lock", "");
    age(stem.string() + ".lock", 60);
    ASSERT_TRUE(siteRecovery().start(folder.string()));
    ASSERT_TRUE(notice().shown());
    EXPECT_EQ(notice().text, "The unsaved site from 14:32 was kept: Ctrl+R restores it");
    runFor(ViewNotice::Seconds + 0.5);
    EXPECT_TRUE(notice().shown()) << "gone before the user acted";
    press(FL_Shift_L);
    EXPECT_FALSE(notice().shown()) << "a key leaves it";
}

// A site restored before the start (--recover) is not offered again by the
// start's notice: the restore's own notice stays.
TEST_F(SiteRecoveryTest, TheStartOffersNoSiteRestoredBeforeIt) {
    siteRecovery().finish();
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    const std::string savedHome = stateHome ? stateHome : "";
    ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    const fs::path recovery = RecoveryStore::defaultFolder();
    fs::create_directories(recovery);
    SiteState kept = window->site.state();
    kept.rocks = {Rock(1, 1, 1)};
    const fs::path stem = recovery / "site-20260101-000000-7";
    writeFileText(stem.string() + ".json",
                  RecoveryFormat::write({"", "2026-01-01T14:32:05", kept}));
    writeFileText(stem.string() + ".lock", "");
    age(stem.string() + ".json", 60);
    age(stem.string() + ".lock", 60);

    EXPECT_TRUE(siteRecovery().restoreNewest());
    EXPECT_TRUE(siteRecovery().start(recovery.string()));
    EXPECT_EQ(notice().text, "restored the site from 14:32");
    siteRecovery().finish();
    if (stateHome)
        ::setenv("XDG_STATE_HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    ASSERT_TRUE(siteRecovery().start(folder.string()));
}

// A close that keeps unsaved work is no clean end: the next start says so
// once, naming the site's file, as after a crash, and a click leaves the
// notice. A close with nothing unsaved leaves nothing to tell.
TEST_F(SiteRecoveryTest, ACloseThatKeptWorkIsNamedAtTheNextStart) {
    siteRecovery().finish();
    ASSERT_TRUE(siteRecovery().start(folder.string()));
    EXPECT_FALSE(notice().shown()) << "the closes before kept nothing";
    const fs::path site = folder / "quarry.moundry.json";
    window->services.get<SiteDocument>().saveTo(site.string());
    notice().clear();
    press('2');
    press('a');  // a rock added at the excavator's bucket: the site differs from its file
    ASSERT_EQ(window->site.rocks().size(), 1u);
    siteRecovery().finish();
    ASSERT_TRUE(siteRecovery().start(folder.string()));
    ASSERT_TRUE(notice().shown()) << "nothing said of the kept site";
    const std::string text = notice().text;
    const std::string start = "The unsaved quarry.moundry.json from ";
    const std::string end = " was kept: Ctrl+R restores it";
    EXPECT_EQ(text.size(), start.size() + 5 + end.size()) << text;
    EXPECT_EQ(text.rfind(start, 0), 0u) << text;
    EXPECT_EQ(text.find(end), text.size() - end.size()) << text;
    // A click over the view, as the toolkit hands it to the window.
    Fl::e_x = window->view->x() + 50;
    Fl::e_y = window->view->y() + 50;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_state = FL_BUTTON1;
    Fl::handle(FL_PUSH, window);
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, window);
    EXPECT_FALSE(notice().shown()) << "a click leaves it: " << notice().text;

    // Saved, the site closes clean; and the kept site was told of once.
    window->services.get<SiteDocument>().saveTo(site.string());
    notice().clear();
    siteRecovery().finish();
    ASSERT_TRUE(siteRecovery().start(folder.string()));
    EXPECT_FALSE(notice().shown()) << notice().text;
}

// With a file open, Ctrl+R brings back that file's kept site, even an older
// one; another file's newer site only when the user says so, and the start
// names the one Ctrl+R would take.
TEST_F(SiteRecoveryTest, CtrlRTakesTheOpenFilesKeptSite) {
    siteRecovery().finish();
    const fs::path mine = folder / "mydig.moundry.json";
    const fs::path theirs = folder / "other.moundry.json";
    fs::create_directories(folder);
    saveSiteFile(mine.string(), window->site.state());
    SiteState own = window->site.state(), other = own;
    own.rocks = {Rock(1, 1, 1)};
    other.rocks = {Rock(2, 1, 2), Rock(3, 1, 3), Rock(4, 1, 4)};
    const fs::path ownKept = folder / "site-20260101-000000-1";
    const fs::path otherKept = folder / "site-20260102-000000-2";
    // Left by killed programs: the open file's minutes before the other's.
    auto keep = [&](const fs::path& stem, const fs::path& file, const SiteState& site,
                    const std::string& written, int secondsOld) {
        writeFileText(stem.string() + ".json",
                      RecoveryFormat::write({file.string(), written, site}));
        writeFileText(stem.string() + ".lock", "");
        age(stem.string() + ".json", secondsOld);
        age(stem.string() + ".lock", secondsOld);
    };
    keep(ownKept, mine, own, "2026-01-01T09:15:00", 300);
    keep(otherKept, theirs, other, "2026-01-01T09:11:00", 60);
    window->services.get<SiteDocument>().open(mine.string());
    ASSERT_TRUE(siteRecovery().start(folder.string()));
    EXPECT_EQ(notice().text,
              "The unsaved mydig.moundry.json from 09:15 was kept: Ctrl+R restores it");

    std::vector<std::string> asked;
    siteRecovery().askToRestoreOther = [&](const std::string& question) {
        asked.push_back(question);
        return false;
    };
    press('r', FL_CTRL);
    EXPECT_EQ(window->site.rocks().size(), 1u) << "not the open file's kept site";
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(fs::equivalent(window->services.get<SiteDocument>().fileName(), mine));

    // Only the other file's is left: Ctrl+R asks, and the answer holds.
    fs::remove(ownKept.string() + ".json");
    window->services.get<SiteDocument>().open(mine.string());
    press('r', FL_CTRL);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0],
              "No unsaved work on mydig.moundry.json was kept. Restore the unsaved "
              "other.moundry.json from 09:11 in its place?");
    EXPECT_EQ(window->site.rocks().size(), 0u);
    siteRecovery().askToRestoreOther = [](const std::string&) { return true; };
    press('r', FL_CTRL);
    EXPECT_EQ(window->site.rocks().size(), 3u);
    EXPECT_EQ(window->services.get<SiteDocument>().fileName(), theirs.string());
}

// A picture depends on the site and the options alone: a site kept for
// recovery (an unclean end left it) changes no picture, and no picture run
// writes, moves or removes a recovery file. But for --recover, whose picture
// is the kept site's, as the same site opened from a file gives it; a site
// file given beside --recover is the one shown.
TEST(RecoveryPictures, APictureIsTheKeptSitesOnlyWithRecover) {
    const fs::path folder =
        fs::temp_directory_path() / ("moundry-recovery-pictures-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const fs::path kept = folder / "state" / "moundry" / "recovery";
    fs::create_directories(kept);
    SiteState site = smallSite();
    site.machines[0].parameters = {{"X", -40}, {"Z", 30}, {"Spin", 90}, {"Arm", 10}};
    site.rocks = {Rock(0, 1, 0), Rock(10, 1, 10)};
    const std::string keptText = RecoveryFormat::write({"", "2026-12-24T10:00:00", site});
    writeFileText(kept / "site-20261224-100000-1.json", keptText);
    writeFileText(kept / "site-20261224-100000-1.lock", "");
    writeFileText(kept / "site-20261224-100000-1.kept", "");  // and a close kept it
    const fs::path same = folder / "same.moundry.json";
    saveSiteFile(same.string(), site);
    const std::string quarry = MOUNDRY_EXAMPLES_DIR "/quarry.moundry.json";
    const fs::path elsewhere = folder / "elsewhere";  // a state folder with nothing kept
    fs::create_directories(elsewhere);

    auto picture = [&](const std::string& name, std::vector<std::string> words,
                       const fs::path& stateHome) {
        const fs::path out = folder / (name + ".png");
        words.insert(words.begin(), {"--screenshot", out.string(), "--size", "160"});
        const ProgramRun run =
            runProgram(words, folder, {"DISPLAY", "XDG_STATE_HOME=" + stateHome.string()});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.err, "") << name;
        return fileText(out);
    };
    const fs::path state = folder / "state";
    const std::string start = picture("start", {}, elsewhere);
    EXPECT_EQ(picture("plain", {}, state), start) << "the kept site changed a plain picture";
    EXPECT_EQ(picture("recovered", {"--recover"}, state), picture("same", {same.string()}, state));
    EXPECT_NE(picture("recovered", {"--recover"}, state), start);
    EXPECT_EQ(picture("both", {"--recover", quarry}, state), picture("quarry", {quarry}, state));
    EXPECT_EQ(picture("nothing-kept", {"--recover"}, elsewhere), start)
        << "nothing kept: the start";

    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(kept))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"site-20261224-100000-1.json",
                                               "site-20261224-100000-1.kept",
                                               "site-20261224-100000-1.lock"}));
    EXPECT_EQ(fileText(kept / "site-20261224-100000-1.json"), keptText);
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "a picture run made its recovery folder";
    fs::remove_all(folder);
}
