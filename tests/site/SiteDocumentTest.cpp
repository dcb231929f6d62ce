// The site's file against a host with no window: the question before a
// changed site is replaced or closed, and a file opened replacing the site
// as a whole, which starts a new undo history.

#include "site/SiteDocument.h"

#include "edit/SiteEditor.h"
#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"
#include "support/FakeSiteHost.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The site's four machines on a host, its file attached, and a folder of
// the test's own; the file chooser answers `chosenName`.
class SiteDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("moundry-document-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        host.machines = {&bulldozer, &excavator, &truck, &crane};
        siteFile.attach(host);
        siteFile.chooseFile = [this](bool) { return chosenName; };
        siteFile.report = [this](const std::string& message) { reports.push_back(message); };
    }
    void TearDown() override { fs::remove_all(folder); }

    Bulldozer bulldozer{"Bulldozer", 10, -70, 90, 0};
    Excavator excavator{"Excavator", 70, 10, 180, 0, 45, 100, 50};
    DumpTruck truck{"DumpTruck", -70, 0, 270, 0};
    TruckCrane crane{"TruckCrane", 0, 70, 180, 0, 0, 0.5f, 0.5f, 4};
    FakeSiteHost host;
    SiteDocument siteFile;
    fs::path folder;
    std::string chosenName;
    std::vector<std::string> reports;
};

}  // namespace

// The question names what waits on it; a cancel leaves the site as it is.
TEST_F(SiteDocumentTest, TheQuestionSaysWhetherTheWindowClosesOrAnotherSiteOpens) {
    std::vector<std::string> asked;
    siteFile.askBeforeClosing = [&] {
        asked.push_back(siteFile.question());
        return SiteDocument::Cancel;
    };
    siteFile.saveTo(folder / "site.moundry.json");
    host.rocks.emplace_back(4, 5, 6);  // a change
    chosenName = (fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json").string();
    EXPECT_TRUE(host.pressKey('o', FL_CTRL, ""));
    siteFile.closeRequested();
    EXPECT_FALSE(host.closed);
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "The site has changed since it was saved. Save it before opening "
                         "another site?",
                         "The site has changed since it was saved. Save it before closing?"}));
    EXPECT_EQ(host.rocks.size(), 1u);
    EXPECT_EQ(siteFile.fileName(), folder / "site.moundry.json");
    EXPECT_TRUE(reports.empty());
}

// A file opened replaces the site as a whole: the host is told, and the
// history kept before it can no longer be undone into the opened site.
TEST_F(SiteDocumentTest, OpeningAFileReplacesTheSiteAndStartsANewHistory) {
    SiteEditor editor(host);
    int replaced = 0;
    host.site.replaced.connect([&] { ++replaced; });
    host.rocks.emplace_back(1, 2, 3);
    editor.rockAdded();
    ASSERT_EQ(editor.history.undoCount(), 1u);

    siteFile.open((fs::path(MOUNDRY_EXAMPLES_DIR) / "quarry.moundry.json").string());
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(editor.history.undoCount(), 0u);
    EXPECT_EQ(host.rocks.size(), 5u);
    EXPECT_EQ(host.chosen, &excavator);
    EXPECT_FALSE(editor.undo());
    EXPECT_EQ(host.rocks.size(), 5u);

    // Saved and opened again, the site comes back as it was.
    const SiteState opened = host.site.state();
    siteFile.saveTo(folder / "copy.moundry.json");
    host.rocks.clear();
    siteFile.open((folder / "copy.moundry.json").string());
    EXPECT_EQ(host.site.state(), opened);
    EXPECT_EQ(replaced, 2);
}
