#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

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
        folder = fs::temp_directory_path() /
                 ("moundry-export-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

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
            if (name != "state" && name.find("std") != 0) names.push_back(name);
        }
        return names;
    }

    fs::path folder;
};

TEST_F(ExportCommandTest, WritesBinaryOrJsonByTheNamesType) {
    const fs::path glb = folder / "start.glb", gltf = folder / "cycle.GLTF";
    ProgramRun run = exportTo({glb.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(glb).substr(0, 4), "glTF");
    run = exportTo({gltf.string(), MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json file = nlohmann::json::parse(readFile(gltf));
    EXPECT_EQ(file["asset"]["version"], "2.0");
    EXPECT_EQ(file["asset"]["generator"], std::string("Moundry ") + MOUNDRY_VERSION);
    EXPECT_EQ(file["animations"].size(), 1u);
    EXPECT_EQ(file["cameras"].size(), 1u);
    EXPECT_EQ(std::string(file["buffers"][0]["uri"]).rfind("data:", 0), 0u);
    bool spin = false;
    for (const auto& node : file["nodes"])
        spin = spin || (node["name"] == "Excavator/house" && node["extras"]["parameter"] == "Spin");
    EXPECT_TRUE(spin);
    EXPECT_EQ(written().size(), 2u);
}

TEST_F(ExportCommandTest, RefusesWithAMessageAndWritesNothing) {
    const fs::path refused = folder / "refused.json";
    {
        std::FILE* f = std::fopen(refused.c_str(), "w");
        std::fputs("{\"machines\": 7}", f);
        std::fclose(f);
    }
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
        EXPECT_EQ(written(), std::vector<std::string>{"refused.json"});
    }
    // A folder that cannot be written in (a user's own is writable to root).
    if (::geteuid() != 0) {
        fs::create_directories(folder / "locked");
        fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        const ProgramRun run = exportTo({(folder / "locked" / "site.glb").string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(fs::is_empty(folder / "locked"));
        fs::permissions(folder / "locked", fs::perms::owner_all);
    }
}

// The Khronos validator and a second reader, glTF-Transform, from npm
// (tests/export/js, its versions pinned in the lockfile), run with node.
TEST_F(ExportCommandTest, TheKhronosValidatorAndASecondReaderAcceptTheFiles) {
    const fs::path checks = fs::path(MOUNDRY_SOURCE_DIR) / "tests/export/js";
    if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
    if (!fs::exists(checks / "node_modules/gltf-validator") ||
        !fs::exists(checks / "node_modules/@gltf-transform/core"))
        GTEST_SKIP() << "the npm packages are not installed: npm ci in " << checks;
    const fs::path start = folder / "start.glb", cycle = folder / "cycle.gltf";
    ASSERT_EQ(exportTo({start.string()}).status, 0);
    ASSERT_EQ(exportTo({cycle.string(), MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json"}).status,
              0);
    const std::string command = "node " + (checks / "validate.mjs").string() + " " +
                                start.string() + " " + cycle.string() + " > " +
                                (folder / "report").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(folder / "report");
    const std::string report = readFile(folder / "report");
    EXPECT_NE(report.find("start.glb: 0 errors, 0 warnings"), std::string::npos) << report;
    EXPECT_NE(report.find("cycle.gltf: 0 errors, 0 warnings"), std::string::npos) << report;
    EXPECT_NE(report.find("1 animations"), std::string::npos) << report;
}

}  // namespace
