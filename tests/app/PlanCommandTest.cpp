/*
 * Runs the program's --plan command as a child process on a small site and judges it from outside,
 * by its exit status, its error output and the files it leaves. The fixture gives each test a
 * fresh temporary folder holding the site file and an empty folder for the drawings. The tests
 * cover the forms written, the refusals with their two failure statuses, and the shared libraries
 * a run loads.
 */
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PlanCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at once out of each other's folder. Tests
        // within one process reuse the path, so it is cleared first.
        folder = fs::temp_directory_path() / ("moundry-plan-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        site = (folder / "yard.json").string();
        out = folder / "out";
        fs::create_directories(out);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test starts the program.
        std::ofstream(site) << R"({"format": "moundry-site", "version": 1,
          "unit": {"name": "m", "length": 0.5}, "origin": [5000, 7000], "north": 15,
          "machines": [{"name": "Excavator", "parameters": {"X": 20, "Z": -10}}]})";
    }
    void TearDown() override {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    fs::path folder;
    fs::path out;  // where the drawings go
    std::string site;
};

// Each form by its name, with no display; a DXF has its header's unit.
TEST_F(PlanCommandTest, WritesEachFormByItsExtension) {
    // The capitals in yard.SVG check that the extension is matched in either case.
    struct Case {
        const char* name;
        const char* starts;
    } cases[] = {{"yard.dxf", "999\ndxflib"}, {"yard.SVG", "<?xml"}, {"yard.pdf", "%PDF-"}};
    for (const Case& c : cases) {
        const std::string drawing = (out / c.name).string();
        const ProgramRun run = runProgram({"--plan", drawing, site}, folder, {"DISPLAY"});
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, "");
        // rfind from position 0 can match only at the very start, so a result of 0 means the
        // drawing begins with the text.
        EXPECT_EQ(readFile(drawing).rfind(c.starts, 0), 0u) << c.name;
    }
    const std::string dxf = readFile(out / "yard.dxf");
    // In DXF, $INSUNITS 6 means metres, the "m" of the site's unit.
    EXPECT_NE(dxf.find("$INSUNITS\n 70\n6\n"), std::string::npos);
    EXPECT_NE(dxf.find("EXCAVATOR-FOOTPRINT"), std::string::npos);
    const ProgramRun a4 =
        runProgram({"--plan=" + (out / "a4.pdf").string(), "--paper", "A4 portrait", site}, folder,
                   {"DISPLAY"});
    EXPECT_EQ(a4.status, 0) << a4.err;
}

// Bad usage is status 2 and writes nothing; a drawing that cannot be
// written is status 1, names the file and leaves nothing behind.
TEST_F(PlanCommandTest, RefusesBadUsageAndAFolderItCannotWrite) {
    const std::string pdf = (out / "yard.pdf").string();
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"--plan", (out / "yard.png").string(), site}, "--plan writes NAME.dxf, NAME.svg"},
        {{"--plan", (out / ".pdf").string(), site}, "--plan writes"},
        {{"--plan", pdf, "--paper", "A5", site}, "--paper takes A4, A3 or Letter, not 'A5'"},
        {{"--plan", (out / "yard.dxf").string(), "--paper", "A4", site}, "a DXF is drawn 1:1"},
        {{"--plan", pdf}, "--plan needs the site file"},
        {{"--paper", "A4", site}, "--paper is for --plan"},
        {{"--plan", pdf, "--check", site}, "--plan goes with no"},
        {{"--plan"}, "--plan needs the drawing's file name"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(c.arguments, folder, {"DISPLAY"});
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Try 'moundry --help'"), std::string::npos) << run.err;
    }
    // One check covers all the refusals above, and it has to come before taken.svg is created in
    // the same folder.
    EXPECT_TRUE(fs::is_empty(out));

    const fs::path locked = folder / "locked";
    fs::create_directories(locked);
    // Reading and searching stay allowed, so the check below can still list the folder, while
    // making entries in it is refused.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string lockedPdf = (locked / "yard.pdf").string();
    const ProgramRun run = runProgram({"--plan", lockedPdf, site}, folder, {"DISPLAY"});
    // (root writes into a folder it may not write.)
    if (::access(locked.c_str(), W_OK) != 0) {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(lockedPdf), std::string::npos) << run.err;
        EXPECT_TRUE(fs::is_empty(locked));
    }
    const ProgramRun missing =
        runProgram({"--plan", (out / "gone" / "yard.pdf").string(), site}, folder, {"DISPLAY"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("gone/yard.pdf"), std::string::npos) << missing.err;
    // A folder already bears the drawing's name, so the write must fail although its parent is
    // writable.
    fs::create_directories(out / "taken.svg");
    const ProgramRun onFolder =
        runProgram({"--plan", (out / "taken.svg").string(), site}, folder, {"DISPLAY"});
    EXPECT_EQ(onFolder.status, 1);
    EXPECT_NE(onFolder.err.find("taken.svg"), std::string::npos) << onFolder.err;
    const ProgramRun noSite =
        runProgram({"--plan", pdf, (folder / "none.json").string()}, folder, {"DISPLAY"});
    EXPECT_EQ(noSite.status, 1);
    EXPECT_FALSE(fs::exists(pdf));
}

// dxflib and cairo come with the drawing module, which only a drawing
// loads: a start that draws a picture never loads them.
TEST_F(PlanCommandTest, TheDrawingLibrariesAreLoadedOnlyForADrawing) {
    const std::string picture = (folder / "start.png").string();
    // LD_DEBUG=files makes the glibc loader report the files it loads on standard error, so the
    // library names are searched for there and err is not expected to be empty.
    const ProgramRun start =
        runProgram({"--screenshot", picture}, folder, {"DISPLAY", "LD_DEBUG=files"});
    EXPECT_EQ(start.status, 0) << start.err;
    EXPECT_EQ(start.err.find("moundry-drawing.so"), std::string::npos);
    EXPECT_EQ(start.err.find("libdxflib"), std::string::npos);
    EXPECT_EQ(start.err.find("libcairo"), std::string::npos);

    // Finding the names in this run shows that the trace works, which gives their absence above
    // its meaning. dxflib appears even for an SVG, since the module brings both libraries.
    const ProgramRun plan = runProgram({"--plan", (out / "yard.svg").string(), site}, folder,
                                       {"DISPLAY", "LD_DEBUG=files"});
    EXPECT_EQ(plan.status, 0) << plan.err;
    EXPECT_NE(plan.err.find("libdxflib"), std::string::npos);
    EXPECT_NE(plan.err.find("libcairo"), std::string::npos);
}

}  // namespace
