/*
 * Runs the program with --chain as a separate process and checks what it prints about a machine's
 * chain of transforms. The main test poses machines in this process, writes the same poses to a
 * site file for the program, then draws the machines here with recording on and compares the
 * recorded matrices with the printed ones. The poses must therefore be set and written before the
 * run, and stay unchanged until the drawing. The other tests compare the text form with the JSON
 * form, check a pose taken from keyframes, and check the exit status and messages for bad
 * arguments and files.
 */
#include "app/CommandLine.h"
#include "app/SiteRoster.h"
#include "machines/Machine.h"
#include "support/GlTestContext.h"
#include "support/ProgramRun.h"
#include "support/TempFolderFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One transform of the chain as printed. The level is a path such as Excavator/house/boom/arm, and
// the drivers are the parameters behind the operation, such as "X 70, Z 10".
struct PrintedStep {
    std::string level, operation, drivers;
    // Indexed by row, then column, as the text prints it; GL's array runs down the columns
    // instead.
    double matrix[4][4];
};

struct PrintedChain {
    std::vector<PrintedStep> steps;
    double chainEnd[3], toolPoint[3];
};

// Reads the text form: "step N<TAB>level<TAB>operation<TAB>drivers", then
// four matrix rows, then "chain end" and "tool point".
PrintedChain parsePrinted(const std::string& text) {
    // The braces zero the points, so a line absent from the output leaves zeros and not stray
    // values.
    PrintedChain chain{};
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Searching backwards from position 0 can match only there, so this tests for a prefix.
        if (line.rfind("step ", 0) == 0) {
            PrintedStep step{};
            std::istringstream fields(line);
            std::string number;
            // The "step N" field is read only to get past it. Fields are split at tabs because
            // operations and drivers contain spaces themselves.
            std::getline(fields, number, '\t');
            std::getline(fields, step.level, '\t');
            std::getline(fields, step.operation, '\t');
            std::getline(fields, step.drivers, '\t');
            for (auto& row : step.matrix) {
                // Takes the four rows from the outer stream, so the main loop goes on at the line
                // after the matrix. The tab that begins each row is skipped as white space by the
                // extraction.
                std::getline(lines, line);
                std::istringstream(line) >> row[0] >> row[1] >> row[2] >> row[3];
            }
            chain.steps.push_back(step);
        } else if (line.rfind("chain end\t", 0) == 0) {
            // 10 is the length of "chain end" with its tab; "tool point" with its tab makes the 11
            // below.
            std::istringstream(line.substr(10)) >> chain.chainEnd[0] >> chain.chainEnd[1] >>
                chain.chainEnd[2];
        } else if (line.rfind("tool point\t", 0) == 0) {
            std::istringstream(line.substr(11)) >> chain.toolPoint[0] >> chain.toolPoint[1] >>
                chain.toolPoint[2];
        }
    }
    return chain;
}

class ChainCommandTest : public TempFolderFixture {};

// The site's machines at poses drawn from a seeded generator, and the site
// file that puts them there.
std::string seededSite(std::vector<std::unique_ptr<Machine>>& machines, unsigned seed) {
    // One seed gives the same poses on each run with the same standard library. Another library
    // may draw other values, since the standard doesn't fix the distribution's algorithm.
    std::mt19937 random(seed);
    std::string text = R"({"format": "moundry-site", "version": 1, "machines": [)";
    for (std::size_t m = 0; m < machines.size(); ++m) {
        Machine& machine = *machines[m];
        text +=
            std::string(m ? ", " : "") + "{\"name\": \"" + machine.name + "\", \"parameters\": {";
        for (std::size_t i = 0; i < machine.parameters.size(); ++i) {
            const auto range = machine.parameterRanges[i];
            // Whole hundredths, which the file and the float both hold alike.
            const float value = std::round(std::uniform_real_distribution<float>(
                                               range.first, range.second)(random) *
                                           100) /
                                100;
            // Rounding can step past the end of a range: with an upper end of 0.128, a draw of
            // 0.127 rounds to 0.13 and is brought back to 0.128. The value is stored in the
            // machine as well as written, so both sides of the comparison share one pose.
            machine.parameters[i] = std::clamp(value, range.first, range.second);
            char number[32];
            std::snprintf(number, sizeof number, "%.9g", double(machine.parameters[i]));
            text += std::string(i ? ", " : "") + "\"" + machine.parameterNames[i] + "\": " + number;
        }
        text += "}}";
    }
    return text + "]}";
}

}  // namespace

// The printed chain of every machine at seeded poses: where each level
// draws its parts, its last step's matrix is GL's own modelview there; the
// chain's end is the tool level's origin and the tool point is
// getToolPosition's.
TEST_F(ChainCommandTest, PrintedMatricesAreGlsModelviewAtEachLevel) {
    // The drawing below calls GL in this process, which needs a current context.
    makeTestContextCurrent();
    for (unsigned seed : {5u, 6u}) {
        std::vector<std::unique_ptr<Machine>> machines = createSiteMachines();
        const std::string site = write("site.json", seededSite(machines, seed));
        for (auto& machine : machines) {
            SCOPED_TRACE(machine->name + " seed " + std::to_string(seed));
            const ProgramRun run =
                runProgram({"--chain", machine->name, site}, folder, {"DISPLAY"});
            ASSERT_EQ(run.status, 0) << run.err;
            const PrintedChain printed = parsePrinted(run.out);
            ASSERT_FALSE(printed.steps.empty());

            // GL's modelview where each part is drawn, from the world's frame.
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            // These settings must come before draw(), which does the recording.
            machine->drawing.recordChain = true;
            machine->drawing.readParts = DrawingRecord::Frames;
            machine->drawing.partFrames.clear();
            machine->draw();
            const TransformChain& chain = machine->drawing.chain;
            for (const DrawingRecord::PartFrame& part : machine->drawing.partFrames) {
                const std::string level = chain.path(part.level);
                // Searched from the end, because each step's matrix includes the steps before it:
                // a level's earlier steps are only part of the way to where its parts are drawn.
                auto last = std::find_if(printed.steps.rbegin(), printed.steps.rend(),
                                         [&](const PrintedStep& s) { return s.level == level; });
                ASSERT_NE(last, printed.steps.rend()) << level;
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c) {
                        // GL stores columns one after another, so row 0, column 3, the X
                        // translation, is element 12.
                        const double gl = part.modelview[c * 4 + r];
                        // The tolerance grows with values above 1: it is 0.0007 for a translation
                        // of 70, and 0.00001 for the entries of a rotation.
                        EXPECT_NEAR(last->matrix[r][c], gl, 1e-5 * std::max(1.0, std::fabs(gl)))
                            << part.name << " in " << level << " row " << r << " column " << c;
                    }
            }
            const TransformChain::Level* tool = chain.toolLevel();
            ASSERT_NE(tool, nullptr);
            float x, y, z;
            ASSERT_TRUE(machine->getToolPosition(x, y, z));
            // Elements 12 to 14 are the translation column, where the level's origin lands in the
            // world.
            const double expectedEnd[] = {tool->world[12], tool->world[13], tool->world[14]};
            const double expectedTool[] = {x, y, z};
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(printed.chainEnd[i], expectedEnd[i], 1e-5);
                EXPECT_NEAR(printed.toolPoint[i], expectedTool[i], 1e-5);
            }
        }
    }
}

// The excavator's rows as the drawing writes them, and the two points about
// thirteen units apart at the start pose: the formula's point lies three
// model units along the bucket from its pivot, where the drawn chain ends.
TEST_F(ChainCommandTest, ExcavatorAtTheStartSiteAsTextAndAsJson) {
    const ProgramRun text = runProgram({"--chain", "Excavator"}, folder, {"DISPLAY"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "chain\tExcavator\tat 0 s");
    EXPECT_NE(text.out.find("step 1\tExcavator\ttranslate 70 0 10\tX 70, Z 10\n"
                            "\t1 0 0 70\n\t0 1 0 0\n\t0 0 1 10\n\t0 0 0 1\n"),
              std::string::npos);
    // The sign turns over between parameter and operation: an Elbow of 100 is drawn as a rotation
    // of -100.
    EXPECT_NE(text.out.find("\tExcavator/house/boom/arm\trotate -100 about z\tElbow 100\n"),
              std::string::npos);
    EXPECT_NE(text.out.find("distance\t13.24"), std::string::npos) << text.out;

    const ProgramRun json = runProgram({"--chain", "Excavator", "--json"}, folder, {"DISPLAY"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"machine\": \"Excavator\""), std::string::npos);
    EXPECT_NE(json.out.find("{\"level\": \"Excavator\", \"operation\": \"translate 70 0 10\", "
                            "\"parameters\": [{\"name\": \"X\", \"value\": 70}, {\"name\": "
                            "\"Z\", \"value\": 10}],\n     \"matrix\": [[1, 0, 0, 70], [0, 1, 0, "
                            "0], [0, 0, 1, 10], [0, 0, 0, 1]]}"),
              std::string::npos)
        << json.out;
    // Each step has one "operation" key in the JSON, so counting the keys counts the steps, which
    // must match the text form's.
    std::size_t operations = 0;
    for (std::size_t at = json.out.find("\"operation\""); at != std::string::npos;
         at = json.out.find("\"operation\"", at + 1))
        ++operations;
    EXPECT_EQ(operations, parsePrinted(text.out).steps.size());
}

// --at poses the machines by the keyframed motion at that time.
TEST_F(ChainCommandTest, AtPrintsTheChainAtThatTimeOfTheMotion) {
    const std::string site = write("moving.json", R"({"format": "moundry-site", "version": 1,
      "keyframes": [
        {"seconds": 0, "machines": [{"name": "Excavator", "parameters": {"Arm": 10}}]},
        {"seconds": 4, "machines": [{"name": "Excavator", "parameters": {"Arm": 50}}]}]})");
    const ProgramRun run =
        runProgram({"--chain", "Excavator", "--at", "1", site}, folder, {"DISPLAY"});
    ASSERT_EQ(run.status, 0) << run.err;
    // One second into the four between the keyframes, Arm is a quarter of the way from 10 to 50:
    // 10 + 40 / 4 = 20.
    EXPECT_NE(run.out.find("\trotate 20 about z\tArm 20\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("at 1 s"), std::string::npos);
}

TEST_F(ChainCommandTest, BadUsageUnknownMachinesAndBadFiles) {
    const std::string tryHelp = CommandLine::tryHelp("moundry") + "\n";
    const std::string bad =
        write("bad.json", R"({"format": "moundry-site", "version": 1, "rocks": 3})");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string errStart;
    };
    // Status 2 is for a command that can't be carried out as given, and 1 for a site file that
    // fails to load. "Crane" is refused although TruckCrane exists, so a name must match whole.
    // The case with --check names a bad file yet gives 2, so the clash of options is reported
    // ahead of the file's fault.
    const Case cases[] = {
        {{"--chain"}, 2, "moundry: --chain needs the machine's name\n" + tryHelp},
        {{"--chain", "Crane"},
         2,
         "moundry: no machine 'Crane' on the site; its machines are Bulldozer, Excavator, "
         "DumpTruck, TruckCrane\n"},
        {{"--json"}, 2, "moundry: --json is for --chain\n" + tryHelp},
        {{"--chain", "Excavator", "--at", "soon"},
         2,
         "moundry: --at takes a time in seconds, not 'soon'\n" + tryHelp},
        {{"--chain", "Excavator", "--check", bad},
         2,
         "moundry: --chain goes with no --check, --screenshot or --record\n" + tryHelp},
        {{"--chain", "Excavator", bad}, 1, "moundry: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ProgramRun run = runProgram(c.arguments, folder, {"DISPLAY"});
        EXPECT_EQ(run.status, c.status);
        // Only the start is compared, since the last case leaves the text after "moundry: " open.
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
        EXPECT_EQ(run.out, "");
    }
}
