/*
 * Runs the program with --export and judges each run by its exit status, its error text and the
 * files it leaves behind. Every test works in a temporary folder of its own, which the fixture
 * makes before the test and deletes after it. The first two tests look at the results directly:
 * the contents of good files, and the refusals that must leave nothing new. The last two pass
 * exported files to outside readers, a node script and a browser page, and skip themselves when a
 * tool or package is not installed.
 */
#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run at the same time, in one
        // build or several, out of each other's folders.
        folder = fs::temp_directory_path() /
                 ("moundry-export-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so leftovers of an earlier run are cleared first;
        // written() would otherwise count them.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The arguments follow --export, so the first is the file to write and a second, if given, is
    // the site file to export.
    ProgramRun exportTo(const std::vector<std::string>& arguments) {
        std::vector<std::string> all{"--export"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runProgram(all, folder, {"DISPLAY"});
    }
    // The files in the folder, besides the run's own.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename();
            // find() == 0 means the name begins with "std", so a test must not give its own output
            // such a name, or it would go uncounted. The order of the names is whatever the
            // directory gives.
            if (name != "state" && name.find("std") != 0) names.push_back(name);
        }
        return names;
    }

    fs::path folder;
};

TEST_F(ExportCommandTest, WritesBinaryOrJsonByTheNamesType) {
    // The upper-case ending checks that the type is recognised whatever its case.
    const fs::path glb = folder / "start.glb", gltf = folder / "cycle.GLTF";
    ProgramRun run = exportTo({glb.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // A binary glTF file begins with these four bytes, while the JSON form begins with a brace.
    EXPECT_EQ(readFile(glb).substr(0, 4), "glTF");
    run = exportTo({gltf.string(), MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json file = nlohmann::json::parse(readFile(gltf));
    EXPECT_EQ(file["asset"]["version"], "2.0");
    EXPECT_EQ(file["asset"]["generator"], std::string("Moundry ") + MOUNDRY_VERSION);
    EXPECT_EQ(file["animations"].size(), 1u);
    EXPECT_EQ(file["cameras"].size(), 1u);
    // rfind() with position 0 can match only at the start, so this asks whether the buffer is
    // embedded as a data URI instead of naming a second file.
    EXPECT_EQ(std::string(file["buffers"][0]["uri"]).rfind("data:", 0), 0u);
    // One matching node is enough. The && reads "extras" only on the node with the right name,
    // since [] on a const json needs the key to exist.
    bool spin = false;
    for (const auto& node : file["nodes"])
        spin = spin || (node["name"] == "Excavator/house" && node["extras"]["parameter"] == "Spin");
    EXPECT_TRUE(spin);
    EXPECT_EQ(written().size(), 2u);
}

TEST_F(ExportCommandTest, RefusesWithAMessageAndWritesNothing) {
    // This is well-formed JSON with a number under "machines", so it is refused for its content,
    // not its syntax. It stays in the folder for all the cases.
    const fs::path refused = folder / "refused.json";
    {
        std::FILE* f = std::fopen(refused.c_str(), "w");
        std::fputs("{\"machines\": 7}", f);
        std::fclose(f);
    }
    // Status 2 goes with a wrong command line, a bad ending or a clashing option; status 1 with an
    // export that was understood but could not be done.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string says;
    } cases[] = {
        {{(folder / "site.obj").string()}, 2, "NAME.glb or NAME.gltf"},
        {{(folder / "site.glb").string(), "--check", refused.string()}, 2, "--export goes with"},
        {{(folder / "missing" / "site.glb").string()}, 1, "cannot write in"},
        {{(folder / "site.glb").string(), refused.string()}, 1, "refused.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        const ProgramRun run = exportTo(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // A half-written site.glb, or a newly made "missing" folder, would show up here as a
        // second name.
        EXPECT_EQ(written(), std::vector<std::string>{"refused.json"});
    }
    // A folder that cannot be written in (a user's own is writable to root).
    if (::geteuid() != 0) {
        fs::create_directories(folder / "locked");
        // Without write permission no file can be created, but read and execute still let
        // is_empty() look inside.
        fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        const ProgramRun run = exportTo({(folder / "locked" / "site.glb").string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(fs::is_empty(folder / "locked"));
        fs::permissions(folder / "locked", fs::perms::owner_all);
    }
}

// Where the outside readers' npm packages are installed (scripts/test.sh
// runs npm ci there), and why a test of theirs cannot run, or "".
const fs::path Checks = MOUNDRY_EXPORT_CHECKS;
std::string missingChecks(const std::vector<std::string>& packages) {
    // The shell returns a nonzero status when it cannot find node, so this covers both a missing
    // and a broken one.
    if (std::system("node --version >/dev/null 2>&1") != 0) return "node is not installed";
    for (const std::string& package : packages)
        if (!fs::exists(Checks / "node_modules" / package))
            return "the npm packages are not installed: npm ci in " + Checks.string();
    return "";
}

// The Khronos validator and a second reader, glTF-Transform, from npm
// (tests/export/js, its versions pinned in the lockfile), run with node.
TEST_F(ExportCommandTest, TheKhronosValidatorAndASecondReaderAcceptTheFiles) {
    const std::string missing = missingChecks({"gltf-validator", "@gltf-transform/core"});
    if (!missing.empty()) GTEST_SKIP() << missing;
    const fs::path start = folder / "start.glb", cycle = folder / "cycle.gltf";
    ASSERT_EQ(exportTo({start.string()}).status, 0);
    ASSERT_EQ(exportTo({cycle.string(), MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json"}).status,
              0);
    // 2>&1 comes after the redirection to the report, so errors land there too and can be shown
    // when the check fails.
    const std::string command = "node " + (Checks / "validate.mjs").string() + " " +
                                start.string() + " " + cycle.string() + " > " +
                                (folder / "report").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(folder / "report");
    const std::string report = readFile(folder / "report");
    EXPECT_NE(report.find("start.glb: 0 errors, 0 warnings"), std::string::npos) << report;
    EXPECT_NE(report.find("cycle.gltf: 0 errors, 0 warnings"), std::string::npos) << report;
    EXPECT_NE(report.find("1 animations"), std::string::npos) << report;
}

// A web page's three.js loads each file and draws it, in headless Chromium
// (show.py serves the page from the loopback address).
TEST_F(ExportCommandTest, ABrowserShowsTheFiles) {
    std::string missing = missingChecks({"three"});
    // Each further tool is tried only while nothing is missing, so the skip message gives the
    // first reason found.
    if (missing.empty() && std::system("chromium --version >/dev/null 2>&1") != 0)
        missing = "chromium is not installed";
    if (missing.empty() && std::system("python3 --version >/dev/null 2>&1") != 0)
        missing = "python3 is not installed";
    if (!missing.empty()) GTEST_SKIP() << missing;
    struct Case {
        std::vector<std::string> arguments;
        std::size_t animations;
    } cases[] = {
        {{(folder / "start.glb").string()}, 0},
        {{(folder / "cycle.gltf").string(), MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        ASSERT_EQ(exportTo(c.arguments).status, 0);
        const fs::path report = folder / "shown.json", picture = folder / "shown.png";
        const std::string command = "python3 " + (Checks / "show.py").string() +
                                    " --size 480x360 --at 3 " + c.arguments[0] + " " +
                                    report.string() + " " + picture.string() + " 2> " +
                                    (folder / "errors").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << readFile(folder / "errors");
        const nlohmann::json shown = nlohmann::json::parse(readFile(report));
        EXPECT_EQ(shown["loaded"], true);
        EXPECT_EQ(shown["animations"], c.animations);
        const std::vector<std::string> names = shown["names"];
        for (const char* name : {"Floor", "Bulldozer/blade", "Excavator/bucket", "DumpTruck/bed",
                                 "TruckCrane/hook", "View"})
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        // The floor and the machines cover a good part of the picture.
        EXPECT_GT(shown["drawn"].get<double>(), 0.1);
        // A PNG file opens with one non-text byte and then these three letters, hence the offset
        // of 1.
        EXPECT_EQ(readFile(picture).substr(1, 3), "PNG");
    }
}

}  // namespace
