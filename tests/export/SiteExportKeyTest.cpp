/*
 * Presses the export shortcut in a shown window and checks both the files on disk and the notice
 * text. The exporter's chooser is replaced by a lambda returning a string the test sets, so no
 * dialog waits for a person.
 */
#include "app/MoundryWindow.h"
#include "export/SiteExport.h"
#include "host/ViewNotice.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class SiteExportKeyTest : public ShownSiteTest {
protected:
    void SetUp() override {
        ShownSiteTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("moundry-export-key-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        ShownSiteTest::TearDown();
    }
    fs::path folder;
};

// Ctrl+E asks where, writes there and says so; an answer of no file writes
// nothing and says nothing; a file that cannot be written says why.
TEST_F(SiteExportKeyTest, CtrlEWritesWhereTheChooserSaysAndTellsWhere) {
    SiteExport& exporter = window->services.get<SiteExport>();
    const ViewNotice& notice = window->services.get<ViewNotice>();
    std::string answer = (folder / "site.glb").string();
    int asked = 0;
    // Captured by reference, so changing answer changes what the next key press is told; asked
    // shows that each press asks exactly once.
    exporter.choose = [&] {
        ++asked;
        return answer;
    };
    press('e', FL_CTRL);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(notice.text, "exported the site to site.glb");
    std::ifstream file(folder / "site.glb", std::ios::binary);
    char magic[4] = {};
    file.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "glTF");

    answer.clear();
    // Without blanking the notice, the first export's text would still stand and the emptiness
    // check below would fail.
    window->services.get<ViewNotice>().show("");
    press('e', FL_CTRL);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(notice.text.empty());

    // The parent folder does not exist, so the write must fail; the last check shows that the
    // export did not create it.
    answer = (folder / "missing" / "site.gltf").string();
    press('e', FL_CTRL);
    EXPECT_EQ(notice.text.rfind("not exported: cannot write in ", 0), 0u) << notice.text;
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
