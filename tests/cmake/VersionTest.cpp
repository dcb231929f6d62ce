// The releases the changelogs name keep up with the project's version, the
// one the program, the package, the manual page and the AppStream metadata
// take from the build: a version raised without its changelog entries fails.

#include "support/FileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

const std::filesystem::path Top = std::filesystem::path(MOUNDRY_EXAMPLES_DIR) / "..";

TEST(Version, TheDebianChangelogsNewestEntryIsTheProjectsVersion) {
    const std::string changelog = fileText(Top / "data" / "changelog");
    EXPECT_EQ(changelog.substr(0, changelog.find('\n'))
                  .rfind(std::string("moundry (") + MOUNDRY_VERSION + ") ", 0),
              0u)
        << changelog.substr(0, changelog.find('\n'));
}

TEST(Version, TheChangelogsNewestReleaseIsTheProjectsVersion) {
    const std::string changelog = fileText(Top / "CHANGELOG.md");
    // The first release heading after "Unreleased": "## 1.0 (2026-12-24)".
    std::smatch release;
    ASSERT_TRUE(std::regex_search(
        changelog, release, std::regex(R"(\n## ([0-9][^ \n]*) \([0-9]{4}-[0-9]{2}-[0-9]{2}\)\n)")))
        << "CHANGELOG.md names no release";
    EXPECT_EQ(release[1].str(), MOUNDRY_VERSION);
    EXPECT_LT(changelog.find("\n## Unreleased\n"), std::size_t(release.position(0)))
        << "\"Unreleased\" comes before the releases";
}

TEST(Version, TheManualAndTheMetadataTakeItFromTheBuild) {
    // A version written into either by hand would go stale with the next one.
    EXPECT_NE(fileText(Top / "data" / "moundry.1").find("\"moundry @PROJECT_VERSION@\""),
              std::string::npos);
    EXPECT_NE(fileText(Top / "data" / "org.example.moundry.Moundry.metainfo.xml")
                  .find("<release version=\"@PROJECT_VERSION@\""),
              std::string::npos);
}

}  // namespace
