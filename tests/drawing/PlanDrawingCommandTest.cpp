/*
 * Drives a shown window's plan drawing command through Ctrl+P and by direct calls to save, and
 * judges it by the notice and the files left in a temporary folder. The file chooser is a
 * replaceable function, so the test answers in its place. The fixture keeps the original before a
 * test swaps it, and afterwards restores it and clears the notice.
 */
#include "drawing/PlanDrawingCommand.h"

#include "app/MoundryWindow.h"
#include "host/ViewNotice.h"
#include "support/ProgramRun.h"
#include "support/ShownWindows.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class PlanDrawingCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at once out of each other's folder.
        folder = fs::temp_directory_path() / ("moundry-ctrlp-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        command = &window->services.get<PlanDrawingCommand>();
        kept = command->chooseFile;
    }
    void TearDown() override {
        command->chooseFile = kept;
        window->services.get<ViewNotice>().clear();
        fs::remove_all(folder);
    }
    std::string notice() const { return window->services.get<ViewNotice>().text; }

    MoundryWindow* window = shownSite();
    PlanDrawingCommand* command = nullptr;
    std::function<std::string()> kept;
    fs::path folder;
};

// Ctrl+P writes the file chosen and says where; a choice cancelled writes
// nothing and says nothing; a file that cannot be written says why and
// leaves nothing behind.
TEST_F(PlanDrawingCommandTest, CtrlPSavesTheChosenDrawingAndSaysWhere) {
    const std::string pdf = (folder / "yard.pdf").string();
    int asked = 0;
    command->chooseFile = [&] {
        ++asked;
        return pdf;
    };
    ASSERT_TRUE(window->shortcuts.run('p', FL_CTRL));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(notice(), "Plan drawing saved to " + pdf);
    EXPECT_EQ(readFile(pdf).rfind("%PDF-", 0), 0u);

    // Without this the first save's notice would still stand and hide whether the cancelled choice
    // stayed silent.
    window->services.get<ViewNotice>().clear();
    command->chooseFile = [] { return std::string(); };
    ASSERT_TRUE(window->shortcuts.run('p', FL_CTRL));
    EXPECT_FALSE(window->services.get<ViewNotice>().shown());

    // The folder "gone" is never created, so the path has a valid ending but cannot be opened.
    const std::string gone = (folder / "gone" / "yard.dxf").string();
    EXPECT_EQ(command->save(gone), "");
    EXPECT_EQ(notice().rfind("No plan drawing saved: cannot write " + gone, 0), 0u) << notice();
    EXPECT_EQ(command->save((folder / "yard.txt").string()), "");
    EXPECT_NE(notice().find("a plan drawing is NAME.dxf, NAME.svg or NAME.pdf"), std::string::npos)
        << notice();
    // The one entry is yard.pdf from the first save.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
