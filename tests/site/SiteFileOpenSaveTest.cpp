// Site files opened and saved through the site window, which is built but
// never shown: round trips, refusals with where and what, failed saves, the
// title and the keys.

#include "site/SiteFile.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "app/SiteRoster.h"
#include "app/SiteSnapshot.h"
#include "app/SiteTitle.h"
#include "machines/Machine.h"
#include "site/AtomicFile.h"
#include "site/SiteDocument.h"
#include "site/SiteFileError.h"
#include "site/SiteFormat.h"
#include "support/SiteFileFixture.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A site with every value drawn at random: parameters anywhere a file may
// put them (start values outside the sliders' ranges included), negative
// zeros and tiny numbers, rocks, every viewpoint and selection, and a camera
// distance anywhere in front of the eye.
SiteState randomSite(std::mt19937& random, std::size_t rockCount) {
    std::uniform_real_distribution<float> anywhere(-400, 400);
    std::uniform_int_distribution<int> pick(0, 9);
    auto value = [&] {
        switch (pick(random)) {
        case 0: return -0.0f;
        case 1: return std::numeric_limits<float>::denorm_min();
        case 2: return float(SiteFormat::MaxParameter);
        case 3: return 0.1f;
        default: return anywhere(random);
        }
    };
    SiteState site = startSite();
    for (MachinePose& pose : site.machines)
        for (auto& parameter : pose.parameters) parameter.second = value();
    for (std::size_t i = 0; i < rockCount; ++i) site.rocks.emplace_back(value(), value(), value());
    const int selected = int(random() % 5);
    site.selected = selected == 4 ? "" : site.machines[selected].name;
    site.viewpoint = SiteState::Viewpoint(random() % 3);
    std::uniform_real_distribution<float> unit(-1, 1);
    site.camera.rotation = Quaternion(unit(random), -0.0f, unit(random), unit(random));
    site.camera.distance = std::max(std::fabs(value()) * 1e30f, std::numeric_limits<float>::min());
    site.camera.panX = value();
    site.camera.panY = std::numeric_limits<float>::max();
    return site;
}

TEST_F(SiteFileTest, RandomSitesSurviveSaveAndOpenBitForBit) {
    std::mt19937 random(2026);
    for (std::size_t rocks : {0, 1, 7, 300, 4000}) {
        for (int round = 0; round < 4; ++round) {
            const SiteState site = randomSite(random, rocks);
            const std::string text = SiteFormat::write(site);
            EXPECT_TRUE(SiteFormat::read(text, startSite()) == site) << text.substr(0, 2000);
            // The file type's magic rule looks for the format near the start.
            EXPECT_EQ(text.rfind("{\n  \"format\": \"moundry-site\",\n", 0), 0u);
        }
    }
}

TEST_F(SiteFileTest, EveryExampleOpensAndSurvivesASaveThroughTheWindow) {
    int examples = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(MOUNDRY_EXAMPLES_DIR)) {
        ++examples;
        SCOPED_TRACE(entry.path().string());
        // Named for the file type's glob, which file managers go by.
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.substr(name.size() - 13), ".moundry.json");
        siteFile().open(entry.path());
        const SiteState opened = window.site.state();
        EXPECT_EQ(opened, loadSiteFile(entry.path(), startSite()));
        ParameterLimits::ClampedList clamped;
        loadSiteFile(entry.path(), startSite(), &siteLimits(), &clamped);
        EXPECT_EQ(clamped.count, 0u) << "an example holds a pose the sliders cannot make";

        const fs::path copy = folder / entry.path().filename();
        siteFile().saveTo(copy);
        EXPECT_FALSE(siteFile().changedSinceSaved());
        restoreSite(window, startSite());
        siteFile().open(copy);
        EXPECT_EQ(window.site.state(), opened);
    }
    EXPECT_GE(examples, 2);
}

// A file's unit, place, margin and paper open into the window and save as
// they were, byte for byte; a file without them then opens without them.
TEST_F(SiteFileTest, AUnitAndThePlanSettingsOpenAndSaveThroughTheWindow) {
    SiteState site = startSite();
    site.plan.unit = SiteUnit("ft", 0.5);
    site.plan.easting = 400123.5;
    site.plan.north = 12;
    site.plan.margin = 3;
    site.plan.paper.size = Paper::A4;
    const fs::path file = folder / "planned.moundry.json";
    const fs::path copy = folder / "copy.moundry.json";
    saveSiteFile(file, site);
    siteFile().open(file);
    EXPECT_EQ(window.site.unit().name(), "ft");
    siteFile().saveTo(copy);
    auto bytes = [](const fs::path& path) {
        std::string text;
        std::getline(std::ifstream(path), text, '\0');
        return text;
    };
    EXPECT_EQ(bytes(copy), bytes(file));

    saveSiteFile(file, startSite());
    siteFile().open(file);
    EXPECT_TRUE(window.site.plan() == PlanSettings());
}

TEST_F(SiteFileTest, OpeningShowsTheFileOnTheListSlidersButtonsAndCamera) {
    siteFile().open(fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json");
    ASSERT_NE(window.site.chosen(), nullptr);
    EXPECT_EQ(window.site.chosen()->name, "Excavator");
    EXPECT_EQ(window.machineList->value(), 2);
    EXPECT_EQ(window.sliders[3]->value(), -40);                 // "Spin"
    EXPECT_EQ(window.site.machines()[3]->parameters[5], 6.0f);  // "Extention 1"
    EXPECT_EQ(window.site.rocks().size(), 5u);
    EXPECT_EQ(window.site.rocks()[0].z, 30.25f);
    EXPECT_TRUE(window.worldButton->value());
    EXPECT_EQ(window.site.camera().distance, 220.0f);
    EXPECT_EQ(window.site.camera().rotation.w, 0.927f);
    EXPECT_EQ(window.site.camera().panY, 10.0f);

    // What a file leaves out keeps its start value: the crane file gives
    // only the crane's joints and the viewpoint.
    siteFile().open(fs::path(MOUNDRY_EXAMPLES_DIR) / "crane-chase.moundry.json");
    EXPECT_EQ(window.site.machines()[0]->parameters, (std::vector<float>{10, -70, 90, 0}));
    EXPECT_EQ(window.site.machines()[3]->parameters,
              (std::vector<float>{0, 70, 180, -30, 65, 9, 8, 20}));
    EXPECT_TRUE(window.site.rocks().empty());
    EXPECT_TRUE(window.machineButton->value());
    EXPECT_FALSE(window.worldButton->value());
    EXPECT_EQ(window.site.camera().distance, 250.0f);
}

// A value beyond its slider's range opens clamped to the range, in the
// site's poses and the keyframes' alike, with a line on standard error for
// each and a notice over the view; a machine's own start value opens as it
// is even outside its range (the blade's and the bed's 0, below 1).
TEST_F(SiteFileTest, ParametersBeyondTheirRangesOpenClampedAndSaySo) {
    const fs::path file = folder / "wild.moundry.json";
    writeFile(file, R"({"format": "moundry-site", "version": 1, "machines": [
  {"name": "Bulldozer", "parameters": {"Blade": 0}},
  {"name": "Excavator", "parameters": {"Spin": 500, "Arm": 80, "Elbow": -60.5}},
  {"name": "DumpTruck", "parameters": {"Bucket": 0.5}},
  {"parameters": {"X": -250}, "name": "TruckCrane"}],
 "keyframes": [
  {"seconds": 0, "machines": []},
  {"seconds": 1, "machines": [{"name": "Excavator", "parameters": {"Bucket": 1e5}}]}]})");
    siteFile().open(file);

    EXPECT_EQ(window.site.machines()[0]->parameters[3], 0.0f) << "the blade's start value";
    EXPECT_EQ(window.site.machines()[1]->parameters,
              (std::vector<float>{70, 10, 180, 90, 80, -60, 50}));
    EXPECT_EQ(window.site.machines()[2]->parameters[3], 1.0f) << "near the start value is not it";
    EXPECT_EQ(window.site.machines()[3]->parameters[0], -100.0f) << "given before the name";
    const SiteState site = window.site.state();
    ASSERT_EQ(site.keyframes.size(), 2u);
    EXPECT_EQ(site.keyframes[0].machines[1].parameters[3].second, 90.0f) << "from the site";
    EXPECT_EQ(site.keyframes[1].machines[1].parameters[6].second, 140.0f);

    const std::string at = file.string() + ": ";
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            at + "machines[1].parameters.Spin: Excavator's Spin 500 is outside -90 "
                                 "to 90: loaded as 90",
                            at + "machines[1].parameters.Elbow: Excavator's Elbow -60.5 is outside "
                                 "-60 to 140: loaded as -60",
                            at + "machines[2].parameters.Bucket: DumpTruck's Bucket 0.5 is outside "
                                 "1 to 90: loaded as 1",
                            at + "machines[3].parameters.X: TruckCrane's X -250 is outside -100 to "
                                 "100: loaded as -100",
                            at + "keyframes[1].machines[0].parameters.Bucket: Excavator's Bucket "
                                 "100000 is outside -80 to 140: loaded as 140",
                        }));
    EXPECT_EQ(window.services.get<ViewNotice>().text,
              "Excavator's Spin 500 is outside -90 to 90: loaded as 90 (and 4 more)");
    // The site as opened is the one saved: nothing is out of range any more.
    EXPECT_FALSE(siteFile().changedSinceSaved());

    // A file within every range opens without a word.
    warnings.clear();
    window.services.get<ViewNotice>().clear();
    siteFile().open(fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json");
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(window.services.get<ViewNotice>().shown());
}

// A file with more values out of range than a screenful names the first
// ones and counts the rest.
TEST_F(SiteFileTest, ManyValuesBeyondTheirRangesAreCountedNotAllListed) {
    std::string keyframes;
    const std::size_t count = 5000;
    for (std::size_t i = 0; i < count; ++i)
        keyframes += std::string(i ? ", " : "") + "{\"seconds\": " + std::to_string(i) +
                     ", \"machines\": [{\"name\": \"Excavator\", \"parameters\": "
                     "{\"Spin\": 91}}]}";
    ParameterLimits::ClampedList clamped;
    const SiteState site = SiteFormat::read(
        "{\"format\": \"moundry-site\", \"version\": 1, \"keyframes\": [" + keyframes + "]}",
        startSite(), &siteLimits(), &clamped);
    EXPECT_EQ(site.keyframes.back().machines[1].parameters[3].second, 90.0f);
    EXPECT_EQ(clamped.count, count);
    const std::vector<std::string> lines = clamped.lines();
    ASSERT_EQ(lines.size(), ParameterLimits::ClampedList::MaxNoted + 1);
    EXPECT_EQ(lines.back(), "and " +
                                std::to_string(count - ParameterLimits::ClampedList::MaxNoted) +
                                " more values outside their ranges, each clamped to its range");
}

// Each bad file gives its message and leaves the site exactly as it was.
TEST_F(SiteFileTest, BadFilesAreRefusedWithWhereAndWhatAndChangeNothing) {
    const std::string head = "{\"format\": \"moundry-site\", \"version\": 1, ";
    struct Case {
        std::string text;
        std::string message;  // after "<file>: "
    };
    const Case cases[] = {
        {"{\n  \"format\": \"moundry-site\",\n  \"version\": 1,,\n}",
         "line 3, column 16: syntax error while parsing object key - unexpected ','; expected "
         "string literal"},
        {"",
         "line 1, column 1: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"[1, 2]", "expected a site (a JSON object), found an array"},
        {"{\"format\": \"other\", \"version\": 1}",
         "format: not a site file (expected \"moundry-site\")"},
        {"{\"version\": 1}", "format: not a site file (expected \"moundry-site\")"},
        {"{\"format\": \"moundry-site\", \"version\": 2}",
         "version: version 2 is newer than this program reads (1)"},
        {"{\"format\": \"moundry-site\"}", "version: missing"},
        {"{\"format\": \"moundry-site\", \"version\": \"1\"}",
         "version: expected a whole number, found a string"},
        {head + "\"rocks\": [[1, 2, 3], [1, 2, 3], [1, 2, 3], [4, \"5\", 6]]}",
         "rocks[3][1]: expected a number, found a string"},
        {head + "\"rocks\": [[1, 2]]}", "rocks[0]: expected 3 numbers, found 2"},
        {head + "\"rocks\": {}}", "rocks: expected an array, found an object"},
        {head + "\"rocks\": [[1, 2, 1e999]]}",
         "line 1, column 59: the number 1e999 is too large to read"},
        {head + "\"rocks\": [[1, 2, 3e7]]}",
         "rocks[0][2]: the number is too large (at most 10000000.0 here)"},
        {head + "\"machines\": [{\"name\": \"Excavater\"}]}",
         "machines[0].name: no machine is called \"Excavater\"; the site's machines are "
         "\"Bulldozer\", \"Excavator\", \"DumpTruck\" and \"TruckCrane\""},
        {head + "\"machines\": [{\"name\": \"Bulldozer\"}, {\"name\": \"Bulldozer\"}]}",
         "machines[1].name: \"Bulldozer\" is given twice"},
        {head + "\"machines\": [{\"parameters\": {}}]}",
         "machines[0]: the machine has no \"name\""},
        {head + "\"machines\": [{\"name\": \"TruckCrane\", \"parameters\": {\"Extension 1\": 2}}]}",
         "machines[0].parameters[\"Extension 1\"]: TruckCrane has no parameter called \"Extension "
         "1\""},
        {head + "\"machines\": [{\"name\": \"Excavator\", \"parameters\": {\"Arm\": true}}]}",
         "machines[0].parameters.Arm: expected a number, found true or false"},
        {head + "\"machines\": [{\"name\": \"Excavator\", \"parameters\": {\"Arm\": -2e5}}]}",
         "machines[0].parameters.Arm: the number is too large (at most 100000.0 here)"},
        {head + "\"machines\": [{\"name\": \"Excavator\", \"colour\": 1}]}",
         "machines[0].colour: unknown member"},
        {head + "\"selected\": \"Crane\"}",
         "selected: no machine is called \"Crane\"; the site's machines are \"Bulldozer\", "
         "\"Excavator\", \"DumpTruck\" and \"TruckCrane\""},
        {head + "\"selected\": 2}", "selected: expected a machine's name or null, found a number"},
        {head + "\"viewpoint\": \"top\"}",
         "viewpoint: expected \"world\", \"machine\" or \"driver\", found \"top\""},
        {head + "\"camera\": {\"rotation\": [0, 0, 0, 9]}}",
         "camera.rotation[3]: the number is too large (at most 2.0 here)"},
        {head + "\"camera\": {\"pan\": [0, 1e39]}}",
         "camera.pan[1]: the number is too large (at most 3.4028235e+38 here)"},
        {head + "\"camera\": {\"zoom\": 2}}", "camera.zoom: unknown member"},
        {head + "\"camera\": {\"distance\": 0}}",
         "camera.distance: expected a distance in front of the eye (at least 1.17549435e-38)"},
        {head + "\"camera\": {\"distance\": -50}}",
         "camera.distance: expected a distance in front of the eye (at least 1.17549435e-38)"},
        {head + "\"camera\": {\"distance\": 1e-40}}",
         "camera.distance: expected a distance in front of the eye (at least 1.17549435e-38)"},
        {head + "\"keyframe\": []}", "keyframe: unknown member"},
    };

    siteFile().open(fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json");
    const SiteState before = window.site.state();
    const fs::path file = folder / "bad.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(file, c.text);
        try {
            siteFile().open(file);
            ADD_FAILURE() << "opened";
        } catch (const SiteFileError& error) {
            EXPECT_EQ(std::string(error.what()), file.string() + ": " + c.message);
        }
        EXPECT_EQ(window.site.state(), before);
        EXPECT_EQ(siteFile().fileName(), fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json");
    }
}

// Runs `action` in a child process without the rights of the superuser (as
// the user "nobody" when the tests run as root), so file permissions apply.
// Returns the child's exit status.
int asOrdinaryUser(const std::function<int()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::getuid() == 0 && ::setuid(65534) != 0) ::_exit(99);
        ::_exit(action());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST_F(SiteFileTest, FilesThatCannotBeReadAreRefusedByName) {
    const fs::path unreadable = folder / "secret.json";
    fs::copy_file(fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json", unreadable);
    fs::permissions(unreadable, fs::perms::owner_write);
    fs::permissions(folder, fs::perms::all);
    const fs::path huge = folder / "huge.json";
    writeFile(huge, "");
    fs::resize_file(huge, SiteFormat::MaxFileBytes + 1);
    // A pipe nobody writes to: refused at once, not waited on.
    const fs::path pipe = folder / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    struct Case {
        fs::path path;
        std::string message;
    };
    const Case cases[] = {
        {folder / "missing.json", "No such file or directory"},
        {folder, "is a folder, not a site file"},
        {huge, "larger than 64 MiB, more than any site file"},
        {pipe, "is not a regular file, not a site file"},
    };
    for (const Case& c : cases) {
        try {
            loadSiteFile(c.path, startSite());
            ADD_FAILURE() << c.path;
        } catch (const SiteFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.path.string() + ": " + c.message);
        }
    }
    EXPECT_EQ(
        asOrdinaryUser([&] {
            try {
                loadSiteFile(unreadable, startSite());
            } catch (const SiteFileError& error) {
                return std::string(error.what()) == unreadable.string() + ": Permission denied" ? 0
                                                                                                : 1;
            }
            return 2;
        }),
        0);
}

// Files broken at random: cut short, bytes flipped, values swapped for other
// types, nesting made very deep, numbers made huge. Each either opens whole
// or is refused with the site untouched; none crashes the reader.
TEST_F(SiteFileTest, MutatedFilesOpenWholeOrNotAtAll) {
    std::vector<std::string> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(MOUNDRY_EXAMPLES_DIR))
        sources.push_back(readFile(entry.path()));
    std::mt19937 random(9);
    sources.push_back(SiteFormat::write(randomSite(random, 20)));

    const char* const replacements[] = {
        "\"x\"", "[]",   "{}", "null", "true", "1e999", "-1e308", "123456789012345678901234567890",
        "0.0",   "[[[[", "}"};
    std::vector<std::string> mutants;
    for (int i = 0; i < 600; ++i) {
        std::string text = sources[random() % sources.size()];
        const std::size_t at = random() % text.size();
        switch (i % 5) {
        case 0: text.resize(at); break;
        case 1: text[at] = char(text[at] ^ (1 << (random() % 8))); break;
        case 2: {
            // A number, string or bracket swapped for another kind of value.
            const std::size_t start = text.find_first_of("0123456789\"[{", at);
            if (start == std::string::npos) break;
            const std::size_t end = text.find_first_of(",]}", start + 1);
            text.replace(start, end == std::string::npos ? 1 : end - start,
                         replacements[random() % std::size(replacements)]);
            break;
        }
        case 3: text.insert(at, std::string(20000 + random() % 100000, "[{"[random() % 2])); break;
        case 4: {
            const std::size_t digit = text.find_first_of("0123456789", at);
            if (digit != std::string::npos)
                text.insert(digit + 1, "e" + std::to_string(random() % 400));
            break;
        }
        }
        mutants.push_back(text);
    }
    mutants.push_back(std::string(500000, '[') + std::string(500000, ']'));

    const fs::path file = folder / "mutant.json";
    int opened = 0;
    for (const std::string& text : mutants) {
        restoreSite(window, startSite());
        const SiteState before = window.site.state();
        writeFile(file, text);
        try {
            siteFile().open(file);
            ++opened;
            EXPECT_EQ(window.site.state(), SiteFormat::read(text, startSite(), &siteLimits()));
        } catch (const SiteFileError&) {
            ASSERT_EQ(window.site.state(), before) << text.substr(0, 300);
        }
    }
    // Some mutations (a changed digit) still give a good file.
    EXPECT_GT(opened, 0);
}

// A failed save keeps the old file byte for byte, the site and its file name.
TEST_F(SiteFileTest, FailedSavesLeaveTheOldFileAndTheSite) {
    const fs::path file = folder / "site.json";
    siteFile().open(fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json");
    siteFile().saveTo(file);
    const std::string old = readFile(file);
    window.site.rocks().clear();
    const SiteState changed = window.site.state();

    // A full disk: writes past a small size limit fail as they do on one.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_FALSE(siteFile().save());
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0],
              "The site was not saved.\ncannot write " + file.string() + ": File too large");

    // A folder under the chosen name.
    chosenName = (folder / "sub").string();
    fs::create_directory(chosenName);
    EXPECT_FALSE(siteFile().saveAs());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1],
              "The site was not saved.\ncannot write " + chosenName + ": Is a directory");

    // A read-only folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    EXPECT_EQ(asOrdinaryUser([&] {
                  try {
                      writeFileAtomically(file, "{}");
                  } catch (const std::runtime_error& error) {
                      return std::string(error.what()) ==
                                     "cannot write " + file.string() + ": Permission denied"
                                 ? 0
                                 : 1;
                  }
                  return 2;
              }),
              0);

    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(window.site.state(), changed);
    EXPECT_EQ(siteFile().fileName(), file);
    EXPECT_TRUE(siteFile().changedSinceSaved());
    // Nothing is left behind in the folder but the file itself and "sub".
    int entries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}

TEST_F(SiteFileTest, ASiteOutsideWhatFilesHoldIsNotSaved) {
    const fs::path file = folder / "site.json";
    siteFile().saveTo(file);
    const std::string old = readFile(file);
    window.site.camera().distance = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(siteFile().save());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "The site was not saved.\n" + file.string() +
                              ": camera.distance: cannot be saved: expected a finite number");
    EXPECT_EQ(readFile(file), old);
    window.site.camera().distance = 250;
}

// "Add Rock" on a site that holds as many rocks as a file may says so and
// adds none, so the site still saves.
TEST_F(SiteFileTest, AddRockStopsAtWhatAFileHolds) {
    window.selectMachine(window.site.machines()[1]);
    window.site.rocks().assign(SiteFormat::MaxRocks, Rock(1, 2, 3));
    window.addRockButton->do_callback();
    EXPECT_EQ(window.site.rocks().size(), SiteFormat::MaxRocks);
    EXPECT_EQ(window.services.get<ViewNotice>().text,
              "No rock added: a site holds at most 1000000 rocks");
    const fs::path file = folder / "full.json";
    EXPECT_NO_THROW(siteFile().saveTo(file.string()));
    window.site.rocks().pop_back();
    window.addRockButton->do_callback();
    EXPECT_EQ(window.site.rocks().size(), SiteFormat::MaxRocks);
    window.site.rocks().clear();
    window.services.get<ViewNotice>().clear();
    window.selectMachine(nullptr);
}

// A save replaces only a regular file the user may write, and writes through
// a link; what it refuses stays as it was.
TEST_F(SiteFileTest, SavesReplaceOnlyWritableFilesAndWriteThroughLinks) {
    const std::string text = SiteFormat::write(startSite());
    const fs::path real = folder / "real.json";
    const fs::path link = folder / "link.json";
    writeFile(real, "old");
    fs::create_symlink(real, link);
    writeFileAtomically(link.string(), text);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real), text);

    const fs::path pipe = folder / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    try {
        writeFileAtomically(pipe.string(), text);
        ADD_FAILURE() << "saved over a pipe";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot write " + pipe.string() + ": not a regular file");
    }
    EXPECT_TRUE(fs::is_fifo(pipe));

    // A write-protected file in a folder anyone may write to: the rename
    // could replace it, the save must not.
    fs::permissions(real, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, fs::perms::all);
    EXPECT_EQ(asOrdinaryUser([&] {
                  try {
                      writeFileAtomically(link.string(), "{}");
                  } catch (const std::runtime_error& error) {
                      return std::string(error.what()) ==
                                     "cannot write " + link.string() + ": Permission denied"
                                 ? 0
                                 : 1;
                  }
                  return 2;
              }),
              0);
    EXPECT_EQ(readFile(real), text);
    EXPECT_TRUE(fs::is_symlink(link));
}

// A save keeps the replaced file's owner, group and mode (the superuser's
// too), refuses a file no one may write even to the superuser, and removes
// the temporary files that saves killed half way left, but not one a running
// save holds or one just made.
TEST_F(SiteFileTest, SavesKeepOwnerAndModeAndClearWhatKilledSavesLeft) {
    const fs::path file = folder / "site.json";
    writeFile(file, "old");
    ::chmod(file.c_str(), 0640);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    writeFileAtomically(file.string(), "{}");
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_uid, root ? 65534u : ::geteuid());
    EXPECT_EQ(info.st_gid, root ? 65534u : ::getegid());

    ::chmod(file.c_str(), 0444);
    try {
        writeFileAtomically(file.string(), "new");
        ADD_FAILURE() << "saved over a write-protected file";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot write " + file.string() + ": Permission denied");
    }
    EXPECT_EQ(readFile(file), "{}");
    ::chmod(file.c_str(), 0644);

    auto temporary = [&](const char* name, int age) {
        const fs::path path = folder / name;
        writeFile(path, "half a site");
        const timespec when[2] = {{::time(nullptr) - age, 0}, {::time(nullptr) - age, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), when, 0);
        return path;
    };
    const fs::path stale = temporary(".moundry-a1B2c3", 60);
    const fs::path fresh = temporary(".moundry-d4E5f6", 0);
    const fs::path held = temporary(".moundry-g7H8i9", 60);
    const fs::path other = temporary(".moundry-notours", 60);
    const int holder = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    writeFileAtomically(file.string(), "again");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(other));
    ::close(holder);
}

TEST_F(SiteFileTest, SaveAsksForANameOnceThenKeepsIt) {
    chosenName = "";
    EXPECT_FALSE(siteFile().save());  // the chooser cancelled
    EXPECT_EQ(siteFile().fileName(), "");

    chosenName = (folder / "first.json").string();
    EXPECT_TRUE(siteFile().save());
    chosenName = (folder / "never-asked.json").string();
    window.site.rocks().emplace_back(1, 2, 3);
    EXPECT_TRUE(siteFile().save());
    EXPECT_FALSE(fs::exists(chosenName));
    EXPECT_EQ(loadSiteFile(folder / "first.json", startSite()).rocks.size(), 1u);

    EXPECT_TRUE(siteFile().saveAs());
    EXPECT_EQ(siteFile().fileName(), chosenName);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SiteFileTest, KeysSaveAndOpen) {
    chosenName = (folder / "keys.json").string();
    window.site.rocks().emplace_back(1, 2, 3);
    EXPECT_TRUE(window.shortcuts.run('s', FL_CTRL));
    EXPECT_TRUE(fs::exists(chosenName));

    int opens = 0;
    const auto counting = window.site.replaced.connect([&] { ++opens; });
    window.site.rocks().clear();
    siteFile().saveTo(chosenName);
    chosenName = (fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json").string();
    EXPECT_TRUE(window.shortcuts.run('o', FL_CTRL));
    EXPECT_EQ(window.site.rocks().size(), 5u);
    EXPECT_EQ(opens, 1);

    chosenName = (folder / "copy.json").string();
    EXPECT_TRUE(window.shortcuts.run('s', FL_CTRL | FL_SHIFT));
    EXPECT_EQ(siteFile().fileName(), chosenName);

    // A bad file from Ctrl+O is reported; the site stays.
    writeFile(folder / "bad.json", "{");
    chosenName = (folder / "bad.json").string();
    EXPECT_TRUE(window.shortcuts.run('o', FL_CTRL));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind(
                  "The site file was not opened.\n" + chosenName + ": line 1, column 2: ", 0),
              0u)
        << reports[0];
    EXPECT_EQ(window.site.rocks().size(), 5u);
    EXPECT_EQ(opens, 1);
    window.site.replaced.disconnect(counting);
}

// Opening another site asks over any change, saved before or not; an
// unchanged site, saved or not, opens at once. A cancel keeps the site.
TEST_F(SiteFileTest, OpeningAsksOverAnyChange) {
    const std::string quarry = (fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json").string();
    std::vector<std::string> asked;
    siteFile().askBeforeClosing = [&] {
        asked.push_back(siteFile().question());
        return answer;
    };
    chosenName = quarry;
    struct Case {
        bool everSaved;
        SiteDocument::CloseChoice answer;
        bool opens;
    };
    for (const Case& c :
         {Case{false, SiteDocument::Cancel, false}, Case{false, SiteDocument::Discard, true},
          Case{true, SiteDocument::Cancel, false}}) {
        restoreSite(window, startSite());
        siteFile().restart();
        if (c.everSaved) siteFile().saveTo(folder / "site.json");
        window.site.rocks().emplace_back(4, 5, 6);  // a change
        answer = c.answer;
        EXPECT_TRUE(window.shortcuts.run('o', FL_CTRL));
        EXPECT_EQ(siteFile().fileName() == quarry, c.opens) << c.everSaved << c.answer;
        EXPECT_EQ(window.site.rocks().size(), c.opens ? 5u : 1u);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "The site has changes that were never saved. Save it before opening "
                         "another site?",
                         "The site has changes that were never saved. Save it before opening "
                         "another site?",
                         "The site has changed since it was saved. Save it before opening "
                         "another site?"}));
    // Nothing changed: no question.
    restoreSite(window, startSite());
    siteFile().restart();
    asked.clear();
    EXPECT_TRUE(window.shortcuts.run('o', FL_CTRL));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(siteFile().fileName(), quarry);
}

// The title names the site's file and says whether it changed since;
// without a file it is the program's name, marked once the site differs
// from the start site.
TEST_F(SiteFileTest, TheTitleNamesTheFileAndWhetherItChanged) {
    EXPECT_EQ(SiteTitle::of("", false), "Moundry");
    EXPECT_EQ(SiteTitle::of("", true), "*Moundry");
    EXPECT_EQ(SiteTitle::of("/a/quarry.moundry.json", false), "quarry.moundry.json \u2014 Moundry");
    EXPECT_EQ(SiteTitle::of("quarry.json", true), "*quarry.json \u2014 Moundry");

    // The title looks again a moment after a step; a loaded machine may take
    // longer to run the toolkit's timer.
    const auto waitForMark = [this](bool marked) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while ((window.label()[0] == '*') != marked && std::chrono::steady_clock::now() < end)
            Fl::wait(0.05);
    };
    window.services.get<SiteTitle>().update();
    EXPECT_STREQ(window.label(), "Moundry");
    window.site.rocks().emplace_back(4, 5, 6);
    window.services.get<SiteEditor>().rockAdded();
    waitForMark(true);
    EXPECT_STREQ(window.label(), "*Moundry");
    window.services.get<SiteEditor>().undo();  // back to the start site
    waitForMark(false);
    EXPECT_STREQ(window.label(), "Moundry");
    window.site.rocks().emplace_back(4, 5, 6);
    window.services.get<SiteEditor>().rockAdded();

    const fs::path file = folder / "pit.moundry.json";
    siteFile().saveTo(file);
    EXPECT_STREQ(window.label(), "pit.moundry.json \u2014 Moundry");
    window.site.rocks().emplace_back(7, 8, 9);
    window.services.get<SiteEditor>().rockAdded();
    waitForMark(true);
    EXPECT_STREQ(window.label(), "*pit.moundry.json \u2014 Moundry");
    window.services.get<SiteEditor>().undo();  // back to the site as saved
    waitForMark(false);
    EXPECT_STREQ(window.label(), "pit.moundry.json \u2014 Moundry");
    siteFile().open((fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json").string());
    EXPECT_STREQ(window.label(), "quarry.moundry.json \u2014 Moundry");

    siteFile().restart();
    window.services.get<SiteTitle>().update();
    EXPECT_STREQ(window.label(), "Moundry");
}

// A name chosen for saving without an extension gets the site files' own;
// Ctrl+S says in a notice where the site went.
TEST_F(SiteFileTest, ANameWithoutAnExtensionGetsTheSiteFilesOwn) {
    const struct {
        const char* chosen;
        const char* saved;
    } cases[] = {{"/a/quarry", "/a/quarry.moundry.json"},
                 {"quarry", "quarry.moundry.json"},
                 {"/a/quarry.json", "/a/quarry.json"},
                 {"/a.b/quarry", "/a.b/quarry.moundry.json"},
                 {"/a/.quarry", "/a/.quarry.moundry.json"},
                 {"/a/quarry.moundry.json", "/a/quarry.moundry.json"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(SiteDocument::withSiteExtension(c.chosen), c.saved);

    chosenName = (folder / "pit").string();
    EXPECT_TRUE(window.shortcuts.run('s', FL_CTRL));
    EXPECT_TRUE(fs::exists(folder / "pit.moundry.json"));
    EXPECT_FALSE(fs::exists(folder / "pit"));
    EXPECT_EQ(siteFile().fileName(), (folder / "pit.moundry.json").string());
    EXPECT_EQ(window.services.get<ViewNotice>().text, "saved pit.moundry.json");
    window.services.get<ViewNotice>().clear();
    // A name there already is the file the user chose to replace.
    writeFile(folder / "kept", "");
    chosenName = (folder / "kept").string();
    EXPECT_TRUE(window.shortcuts.run('s', FL_CTRL | FL_SHIFT));
    EXPECT_EQ(siteFile().fileName(), chosenName);
}

}  // namespace
