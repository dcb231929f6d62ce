#include "app/CommandLine.h"
#include "app/SiteRoster.h"
#include "machines/Machine.h"
#include "site/SiteFile.h"
#include "site/SiteFileError.h"
#include "support/ProgramRun.h"
#include "support/TempFolderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CheckCommandTest : public TempFolderFixture {
protected:
    // The message the window gives when it cannot open the file.
    static std::string openingMessage(const std::string& path) {
        SiteState start;
        for (const auto& machine : createSiteMachines()) start.machines.push_back(poseOf(*machine));
        try {
            loadSiteFile(path, start);
        } catch (const SiteFileError& error) {
            return std::string("moundry: ") + error.what() + "\n";
        }
        return "opened";
    }
};

// Every machine far from every other, at the ends of the site, the machines
// facing along X.
const char* FarApart = R"({"format": "moundry-site", "version": 1, "machines": [
  {"name": "Bulldozer", "parameters": {"X": 0, "Z": -100, "Orientation": 0}},
  {"name": "Excavator", "parameters": {"X": 100, "Z": 100}},
  {"name": "DumpTruck", "parameters": {"X": -70, "Z": -100, "Orientation": 0}},
  {"name": "TruckCrane", "parameters": {"X": -100, "Z": 100}}]})";

TEST_F(CheckCommandTest, BadUsageAndBadFiles) {
    const std::string tryHelp = CommandLine::tryHelp("moundry") + "\n";
    const std::string site = write("site.json", FarApart);
    const std::string bad =
        write("bad.json", R"({"format": "moundry-site", "version": 1, "rocks": 3})");
    const std::string missing = (folder / "missing.json").string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"--check"}, 2, "moundry: --check needs the site file's name\n" + tryHelp},
        {{"--check="}, 2, "moundry: --check needs the site file's name\n" + tryHelp},
        {{"--check", site, "other.json"},
         2,
         "moundry: --check takes the site file as its value ('other.json' given besides)\n" +
             tryHelp},
        {{"--check", site, "--screenshot", "out.png"},
         2,
         "moundry: --check goes with no --screenshot or --record\n" + tryHelp},
        {{"--check", bad}, 1, openingMessage(bad)},
        {{"--check", missing}, 1, openingMessage(missing)},
        {{"--check", folder.string()}, 1, openingMessage(folder.string())},
        {{"--check", site, "--margin", "-0.5"},
         2,
         "moundry: --margin takes a length of 0 or more in the site's unit, not '-0.5'\n" +
             tryHelp},
        {{"--check", site, "--margin=1m"},
         2,
         "moundry: --margin takes a length of 0 or more in the site's unit, not '1m'\n" + tryHelp},
        {{"--check", site, "--margin", "nan"},
         2,
         "moundry: --margin takes a length of 0 or more in the site's unit, not 'nan'\n" + tryHelp},
        {{"--check", site, "--margin"},
         2,
         "moundry: --margin takes a length of 0 or more in the site's unit, not ''\n" + tryHelp},
        {{"--margin", "2"}, 2, "moundry: --margin is for --check\n" + tryHelp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        const ProgramRun run = runProgram(c.arguments, folder, {"DISPLAY"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(CheckCommandTest, EveryPairInListOrderWithNoDisplay) {
    const ProgramRun run =
        runProgram({"--check=" + write("far.json", FarApart)}, folder, {"DISPLAY"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::regex line("clearance (\\S+) (\\S+) \\d+\\.\\d\\d\n");
    std::string pairs;
    for (std::sregex_iterator i(run.out.begin(), run.out.end(), line), end; i != end; ++i)
        pairs += (*i)[1].str() + "-" + (*i)[2].str() + " ";
    EXPECT_EQ(pairs,
              "Bulldozer-Excavator Bulldozer-DumpTruck Bulldozer-TruckCrane Excavator-DumpTruck "
              "Excavator-TruckCrane DumpTruck-TruckCrane ")
        << run.out;
}

// The collision library comes with the clearance module, which only a
// clearance (or a machine's shape) loads: a start that draws the site
// without one never loads it.
TEST_F(CheckCommandTest, TheCollisionLibraryIsLoadedOnlyForAClearance) {
    const std::string picture = (folder / "start.png").string();
    const ProgramRun start =
        runProgram({"--screenshot", picture}, folder, {"DISPLAY", "LD_DEBUG=files"});
    EXPECT_EQ(start.status, 0) << start.err;
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_EQ(start.err.find("moundry-clearance.so"), std::string::npos);
    EXPECT_EQ(start.err.find("libfcl"), std::string::npos);

    const ProgramRun check = runProgram({"--check=" + write("far.json", FarApart)}, folder,
                                        {"DISPLAY", "LD_DEBUG=files"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.err.find("moundry-clearance.so"), std::string::npos);
    EXPECT_NE(check.err.find("libfcl"), std::string::npos);
}

// The truck drives along X through the bulldozer: apart at both keyframes,
// clashing only in between.
TEST_F(CheckCommandTest, AClashInTheMiddleOfTheTrack) {
    std::string site = FarApart;
    site.insert(site.rfind('}'), R"(, "keyframes": [
  {"seconds": 0, "machines": [{"name": "DumpTruck", "parameters": {"X": -70}}]},
  {"seconds": 1, "machines": [{"name": "DumpTruck", "parameters": {"X": -50}}]},
  {"seconds": 3, "machines": [{"name": "DumpTruck", "parameters": {"X": 40}}]}])");
    const ProgramRun run = runProgram({"--check", write("drive.json", site)}, folder, {"DISPLAY"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "");
    std::smatch clash;
    ASSERT_TRUE(std::regex_search(
        run.out, clash,
        std::regex("^clash Bulldozer DumpTruck at (\\d+\\.\\d\\d) s: (\\S[^/\n]*) / (\\S[^\n]*)\n",
                   std::regex::multiline)))
        << run.out;
    const double seconds = std::stod(clash[1]);
    EXPECT_GT(seconds, 1);
    EXPECT_LT(seconds, 2);
    // Its other pairs keep their clearance, with the time of the least.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("clearance Excavator DumpTruck \\d+\\.\\d\\d "
                                                      "at 3\\.00 s\n")))
        << run.out;
}

// The example cycle, line for line as the user guide gives it: each least at the
// first time it is reached, where the machines come no nearer later (the
// truck's bed tips far from the bulldozer), and each clash at its first time.
TEST_F(CheckCommandTest, TheDigAndDumpCycle) {
    const ProgramRun run = runProgram(
        {"--check", MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json"}, folder, {"DISPLAY"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "clash Bulldozer Excavator at 0.00 s: Blade / Bucket\n"
              "clearance Bulldozer DumpTruck 17.87 at 0.00 s\n"
              "clearance Bulldozer TruckCrane 106.30 at 0.00 s\n"
              "clash Excavator DumpTruck at 7.59 s: Bucket / Chassis\n"
              "clearance Excavator TruckCrane 39.03 at 0.00 s\n"
              "clearance DumpTruck TruckCrane 41.51 at 8.50 s\n");
}

// With a unit, every clearance is in it and names it; with --margin, a pair
// nearer than the margin is a clash, says so and gives status 3, while a
// margin no pair comes under changes nothing but the unit.
TEST_F(CheckCommandTest, ClearancesInTheSitesUnitAndPairsUnderTheMargin) {
    std::string cycle;
    std::getline(std::ifstream(MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json"), cycle, '\0');
    cycle.insert(cycle.rfind('}'), R"(, "unit": {"name": "m", "length": 1})");
    const std::string inMetres = write("cycle.json", cycle);
    const ProgramRun run = runProgram({"--check", inMetres, "--margin", "20"}, folder, {"DISPLAY"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "clash Bulldozer Excavator at 0.00 s: Blade / Bucket\n"
              "clash Bulldozer DumpTruck 17.87 m at 0.00 s: under the margin of 20.00 m\n"
              "clearance Bulldozer TruckCrane 106.30 m at 0.00 s\n"
              "clash Excavator DumpTruck at 7.59 s: Bucket / Chassis\n"
              "clearance Excavator TruckCrane 39.03 m at 0.00 s\n"
              "clearance DumpTruck TruckCrane 41.51 m at 8.50 s\n");

    // Far apart, in feet two to a world unit: each figure is twice the
    // world's, and a margin under every pair keeps the status 0.
    const ProgramRun plain =
        runProgram({"--check", write("far.json", FarApart)}, folder, {"DISPLAY"});
    std::string far = FarApart;
    far.insert(far.rfind('}'), R"(, "unit": {"name": "ft", "length": 2})");
    const ProgramRun feet =
        runProgram({"--check", write("feet.json", far), "--margin=10"}, folder, {"DISPLAY"});
    EXPECT_EQ(feet.status, 0) << feet.out;
    const std::regex figure("clearance \\S+ \\S+ (\\d+\\.\\d\\d)( ft)?\n");
    std::vector<double> world, inFeet;
    for (std::sregex_iterator i(plain.out.begin(), plain.out.end(), figure), end; i != end; ++i)
        world.push_back(std::stod((*i)[1]));
    for (std::sregex_iterator i(feet.out.begin(), feet.out.end(), figure), end; i != end; ++i) {
        EXPECT_EQ((*i)[2], " ft");
        inFeet.push_back(std::stod((*i)[1]));
    }
    ASSERT_EQ(world.size(), 6u) << plain.out;
    ASSERT_EQ(inFeet.size(), 6u) << feet.out;
    for (std::size_t k = 0; k < world.size(); ++k) EXPECT_NEAR(inFeet[k], 2 * world[k], 0.011);
}

}  // namespace
