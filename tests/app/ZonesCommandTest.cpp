/*
 * Runs the program itself with --zones and judges it by exit status, standard output and error
 * text. Each test writes its site files through the folder fixture and hands their paths to
 * runProgram. The first test covers command lines and files that are refused. The second turns the
 * printed lines back into numbers with zoneLines, so that a run without a unit can serve as the
 * yardstick for a run in metres.
 */
#include "app/CommandLine.h"
#include "support/ProgramRun.h"
#include "support/TempFolderFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

class ZonesCommandTest : public TempFolderFixture {};

struct ZoneLine {
    std::string machine;
    double tail;  // -1 for none
    double reach;
};

// The lines --zones prints, each read back; those that do not read are
// left out, so a count short of the machines' shows a wrong line.
std::vector<ZoneLine> zoneLines(const std::string& out, const std::string& unit) {
    // The unit goes into the pattern as it stands, so it must hold no regex special characters.
    // Group 2 takes part only in the tail swing branch, while group 3, the reach, is in every
    // match.
    const std::regex line("(\\S+): (?:tail swing (\\d+\\.\\d\\d) " + unit +
                          "|no tail swing), working reach (\\d+\\.\\d\\d) " + unit +
                          " (?:about its turning centre|from its position)\n");
    std::vector<ZoneLine> lines;
    for (std::sregex_iterator i(out.begin(), out.end(), line), end; i != end; ++i)
        lines.push_back({(*i)[1].str(), (*i)[2].matched ? std::stod((*i)[2].str()) : -1,
                         std::stod((*i)[3].str())});
    return lines;
}

TEST_F(ZonesCommandTest, BadUsageAndBadFiles) {
    const std::string tryHelp = CommandLine::tryHelp("moundry") + "\n";
    const std::string site = write("site.json", R"({"format": "moundry-site", "version": 1})");
    // The unit has a name but no length. Column 50 in the expected message is the brace that opens
    // the unit's object.
    const std::string bad =
        write("bad.json", R"({"format": "moundry-site", "version": 1, "unit": {"name": "m"}})");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;  // its start
    };
    const Case cases[] = {
        {{"--zones"}, 2, "moundry: --zones needs the site file's name\n" + tryHelp},
        {{"--zones", site, "other.json"},
         2,
         "moundry: --zones takes the site file as its value ('other.json' given besides)\n" +
             tryHelp},
        {{"--zones", site, "--check", site},
         2,
         "moundry: --zones goes with no --check, --chain, --screenshot or --record\n" + tryHelp},
        {{"--zones", bad}, 1, "moundry: " + bad + ": line 1, column 50: unit: the unit has no"},
        {{"--zones", (folder / "missing.json").string()}, 1, "moundry: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ProgramRun run = runProgram(c.arguments, folder, {"DISPLAY"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        // Only as much as the case gives is compared, so the missing file's case pins just the
        // "moundry: " prefix. An error shorter than expected fails here without throwing.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    }
}

// One line a machine in the site's order, in world units without a unit
// and in the site's unit with one: the same radii, a quarter as long when a
// world unit is 0.25 m. Where the machines stand changes nothing.
TEST_F(ZonesCommandTest, EveryMachinesRadiiInTheSitesUnitWithNoDisplay) {
    const ProgramRun plain =
        runProgram({"--zones", write("plain.json", R"({"format": "moundry-site", "version": 1})")},
                   folder, {"DISPLAY"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    const std::vector<ZoneLine> units = zoneLines(plain.out, "units");
    // Stops the test on a wrong count, since the loops below index four entries.
    ASSERT_EQ(units.size(), 4u) << plain.out;
    const char* names[] = {"Bulldozer", "Excavator", "DumpTruck", "TruckCrane"};
    const bool turns[] = {false, true, false, true};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(units[i].machine, names[i]);
        EXPECT_EQ(units[i].tail >= 0, turns[i]) << names[i];
        // Without a tail this compares with -1 and holds for any reach read, so it tells something
        // only for the machines that turn.
        EXPECT_GT(units[i].reach, units[i].tail) << names[i];
    }

    // The value is joined with "=" here and given as a separate argument above, so both spellings
    // are run. The file lists only the excavator, yet four lines are expected.
    const ProgramRun metres =
        runProgram({"--zones=" + write("metres.json", R"({"format": "moundry-site", "version": 1,
          "unit": {"name": "m", "length": 0.25},
          "machines": [{"name": "Excavator", "parameters": {"X": 60, "Orientation": 33}}]})")},
                   folder, {"DISPLAY"});
    EXPECT_EQ(metres.status, 0);
    const std::vector<ZoneLine> inMetres = zoneLines(metres.out, "m");
    ASSERT_EQ(inMetres.size(), 4u) << metres.out;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(inMetres[i].machine, names[i]);
        // Two printed decimals can put a figure 0.005 off: 10.01 units make 2.5025 m, printed as
        // 2.50.
        EXPECT_NEAR(inMetres[i].reach, units[i].reach * 0.25, 0.0051);
        // A missing tail reads as -1 in both runs, and scaling it to -0.25 would fail the
        // comparison.
        if (turns[i]) {
            EXPECT_NEAR(inMetres[i].tail, units[i].tail * 0.25, 0.0051);
        }
    }
}

}  // namespace
