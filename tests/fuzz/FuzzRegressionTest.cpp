/*
 * Replays stored input files through the check of their fuzz target, as an ordinary unit test. A
 * table pairs each target's folder name with its check, and one helper runs a check over a folder
 * for both the corpus and the regressions.
 */
#include "fuzz/FuzzChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Every seed of the fuzz corpus, and every input that once found a fault,
// passes the check its fuzz target runs.
namespace fs = std::filesystem;

namespace {

using Check = std::string (*)(const std::uint8_t*, std::size_t);

// Returns how many inputs were run, and 0 for a folder that does not exist, so the caller decides
// whether none is an error.
int checkFolder(const fs::path& folder, Check check) {
    int inputs = 0;
    if (!fs::exists(folder)) return 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // An empty string means the input passed; other text appears in the failure, and the loop
        // goes on to the next file.
        EXPECT_EQ(check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
            << entry.path();
        ++inputs;
    }
    return inputs;
}

}  // namespace

TEST(FuzzRegressionTest, SeedsAndInputsThatFoundFaultsPassEveryCheck) {
    const struct {
        const char* target;
        Check check;
    } targets[] = {
        {"site-reader", FuzzChecks::siteText},         {"command-line", FuzzChecks::commandLine},
        {"typed-value", FuzzChecks::typedValue},       {"tool-target", FuzzChecks::toolTarget},
        {"recovery-reader", FuzzChecks::recoveryText},
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.target);
        const fs::path fuzz = MOUNDRY_FUZZ_DIR;
        EXPECT_GT(checkFolder(fuzz / "corpus" / target.target, target.check), 0) << "no seeds";
        // The count is dropped here because a target may have no regressions yet, whereas an empty
        // corpus fails above.
        checkFolder(fuzz / "regressions" / target.target, target.check);
    }
}
