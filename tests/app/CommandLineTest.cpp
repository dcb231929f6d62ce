/*
 * Tests the command line from outside and from inside. One part hands argument lists to runProgram
 * and compares the exit status and the text of both output streams, then reads back the pictures
 * and recordings those runs wrote. The other part builds an argv by hand, passes it to
 * CommandLine::parse and looks at the fields and sizes that come out. The last test sets a picture
 * drawn from a window in this process against the one a --screenshot run writes. Files go into
 * temporary folders named after the process id.
 */
#include "app/CommandLine.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "picture/ViewPicture.h"
#include "support/DrawnPicture.h"
#include "support/ProgramRun.h"
#include "support/ShownWindows.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder that holds its input files and the files the runs write, and
// that is also handed to runProgram.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("moundry-command-test-" + std::to_string(::getpid()));
        // A run that ended before TearDown may have left a folder under the same id. Its files
        // would otherwise pass for this test's output; where there is none, remove_all does
        // nothing.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(CommandLineTest, ArgumentsGiveTheirStatusAndStreams) {
    // The expected help comes from the same function the program has, so rewording the usage does
    // not break this test; only printing something else does.
    const std::string usage = CommandLine::usage("moundry");
    // A wrong command line says what is wrong and where the usage is, in two lines.
    const std::string tryHelp = "Try 'moundry --help' for more.\n";
    const std::string examples = MOUNDRY_EXAMPLES_DIR;
    const std::string bad = (folder / "bad.json").string();
    // The unnamed stream is closed at the end of this statement, so the text is on disk before a
    // run reads it. It is well-formed JSON whose rocks have the wrong type, which makes the
    // expected message name a place in the site.
    std::ofstream(bad) << "{\"format\": \"moundry-site\", \"version\": 1, \"rocks\": 3}";
    const std::string picture = (folder / "out.png").string();

    // One run: the arguments without the program's name, and the exact status and text expected.
    // In the table 0 is success, 1 a file that could not be read or written, and 2 a wrong command
    // line, which also gets the hint to try --help.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    };
    // The order of the rows counts in one place: the checks after the loop read out.png as the
    // last row left it, so a new row that writes this picture belongs before it. The earlier rows
    // that name it are expected to fail.
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h", "--bogus"}, 0, usage, ""},
        {{"--version"}, 0, "moundry " MOUNDRY_VERSION "\n", ""},
        {{"--bogus"}, 2, "", "moundry: unknown option '--bogus'\n" + tryHelp},
        {{"-x"},
         2,
         "",
         "moundry: unknown option '-x', or its value is missing or wrong\n" + tryHelp},
        {{"-geometry"},
         2,
         "",
         "moundry: unknown option '-geometry', or its value is missing or wrong\n" + tryHelp},
        {{"a.json", "b.json"},
         2,
         "",
         "moundry: one site file at most ('a.json' and 'b.json' given)\n" + tryHelp},
        {{"--screenshot"},
         2,
         "",
         "moundry: --screenshot needs the picture's file name\n" + tryHelp},
        {{"--screenshot", picture, ""},
         2,
         "",
         "moundry: the site file's name is empty\n" + tryHelp},
        {{"", "a.json"}, 2, "", "moundry: the site file's name is empty\n" + tryHelp},
        {{folder / "missing.json"},
         1,
         "",
         "moundry: " + (folder / "missing.json").string() + ": No such file or directory\n"},
        {{bad}, 1, "", "moundry: " + bad + ": rocks: expected an array, found a number\n"},
        {{"--screenshot", picture, bad},
         1,
         "",
         "moundry: " + bad + ": rocks: expected an array, found a number\n"},
        {{"--screenshot", "/no/such/folder/out.png"},
         1,
         "",
         "moundry: cannot write /no/such/folder/out.png: No such file or directory\n"},
        {{"--screenshot", picture, "--size"}, 2, "", "moundry: --size needs N or WxH\n" + tryHelp},
        {{"--size", "128"},
         2,
         "",
         "moundry: --size goes with --screenshot or --record\n" + tryHelp},
        {{"-geometry", "700x650", "--screenshot", picture, examples + "/quarry.moundry.json"},
         0,
         "",
         ""},
    };
    for (const Case& c : cases) {
        std::string line;
        // Joined into one line, the arguments tell which row a failure belongs to.
        for (const std::string& argument : c.arguments) line += argument + " ";
        SCOPED_TRACE(line);
        const ProgramRun run = runProgram(c.arguments, folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    // The last case drew the site from the file at the size -geometry gave.
    const ViewPicture written = ViewPicture::fromPng(readFile(picture));
    // The -geometry size is the window's, while the picture holds the view alone: 700 - 175 = 525
    // pixels wide and 650 - 10 = 640 high.
    EXPECT_EQ(written.width, 700 - 175);
    EXPECT_EQ(written.height, 650 - 10);
}

// A site file with a value beyond its slider's range gives the same line on
// standard error whatever the command, and is drawn, recorded and checked
// clamped: the picture is that of the file with the range's end, with no
// notice in it.
TEST_F(CommandLineTest, AValueBeyondItsRangeGivesOneLineToEveryCommand) {
    // SPIN stands where a number belongs, so this is a template and no valid JSON until write()
    // has filled it in.
    const std::string site = R"({"format": "moundry-site", "version": 1,
        "machines": [{"name": "Excavator", "parameters": {"Spin": SPIN}}],
        "keyframes": [{"seconds": 0, "machines": []}, {"seconds": 0.1, "machines": []}]})";
    const auto write = [&](const std::string& name, const std::string& spin) {
        std::string text = site;
        // The search minds case, so it passes over the key "Spin" and finds the placeholder, whose
        // four letters are replaced.
        text.replace(text.find("SPIN"), 4, spin);
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    };
    // The two files differ in this number alone: 500 is beyond the range of -90 to 90, and 90 is
    // the end it should be brought back to.
    const std::string wild = write("wild.json", "500");
    const std::string tame = write("tame.json", "90");
    const std::string line = "moundry: " + wild +
                             ": machines[0].parameters.Spin: Excavator's Spin 500 is outside -90 "
                             "to 90: loaded as 90\n";
    const std::string wildPicture = (folder / "wild.png").string();
    const std::string tamePicture = (folder / "tame.png").string();
    const std::vector<std::string> commands[] = {
        {"--check", wild},
        {"--screenshot", wildPicture, wild},
        {"--record", (folder / "wild.csv").string(), wild},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.front());
        const ProgramRun run = runProgram(command, folder, {"DISPLAY"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, line);
    }
    const ProgramRun tameRun = runProgram({"--screenshot", tamePicture, tame}, folder, {"DISPLAY"});
    // The comparison below needs the picture of this run, so a failure ends the test here.
    ASSERT_EQ(tameRun.status, 0) << tameRun.err;
    EXPECT_EQ(tameRun.err, "");
    // Compared inside EXPECT_TRUE, a mismatch is reported without printing pixel bytes.
    EXPECT_TRUE(ViewPicture::fromPng(readFile(wildPicture)).rgb ==
                ViewPicture::fromPng(readFile(tamePicture)).rgb);
    const ProgramRun tameRecord =
        runProgram({"--record", (folder / "tame.csv").string(), tame}, folder, {"DISPLAY"});
    ASSERT_EQ(tameRecord.status, 0) << tameRecord.err;
    // The last command of the loop wrote wild.csv. Both recordings must agree byte for byte,
    // although the sites they come from have different file names.
    EXPECT_EQ(readFile(folder / "wild.csv"), readFile(folder / "tame.csv"));
}

TEST(PictureSize, SizeTakesABoxOrAnExactSizeAndRefusesTheRest) {
    struct Case {
        std::string size;
        int viewWidth, viewHeight;
        int width, height;  // 0 x 0: refused
    };
    // A single N is the length of the longer side and the other side follows in proportion: 625 x
    // 590 at 128 gives 590 * 128 / 625 = 120.8, and the same view on its side swaps the two. WxH
    // is taken as it stands, even where it changes the proportions, as 300x100 does.
    const Case cases[] = {
        {"", 625, 590, 625, 590},     // no --size: the view's own
        {"128", 625, 590, 128, 121},  // 120.8 rounds up
        {"128", 590, 625, 121, 128},     {"128", 600, 600, 128, 128},
        {"16", 5000, 10, 16, 1},  // never below a pixel
        {"300x100", 625, 590, 300, 100}, {"16384x1", 625, 590, 16384, 1},
        {"0", 625, 590, 0, 0},           {"16385", 625, 590, 0, 0},
        {"128x", 625, 590, 0, 0},        {"x128", 625, 590, 0, 0},
        {"128x0", 625, 590, 0, 0},       {"-128", 625, 590, 0, 0},
        {"1e3", 625, 590, 0, 0},         {"128X128", 625, 590, 0, 0},
        {"12x12x12", 625, 590, 0, 0},    {" 128", 625, 590, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("--size '" + c.size + "'");
        std::vector<std::string> words{"moundry", "--screenshot", "out.png"};
        // The option and its value travel as one word here, joined by an equals sign; the runs of
        // the program above pass them as two.
        if (!c.size.empty()) words.push_back("--size=" + c.size);
        std::vector<char*> argv;
        // The pointers lead into the strings of words, so they are taken only after the last
        // push_back, which could have moved the strings.
        for (std::string& word : words) argv.push_back(&word[0]);
        const CommandLine command = CommandLine::parse(int(argv.size()), argv.data());
        // A width of 0 marks a row that must be refused. There is no size to ask for then, so only
        // the message is checked, which quotes the value as it was given.
        if (c.width == 0) {
            EXPECT_EQ(command.action, CommandLine::Wrong);
            EXPECT_EQ(command.problem, "--size takes N or WxH, whole pixels from 1 to 16384 ('" +
                                           c.size + "' given)");
            continue;
        }
        ASSERT_EQ(command.action, CommandLine::Run) << command.problem;
        int width = 0, height = 0;
        command.pictureSize(c.viewWidth, c.viewHeight, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// The toolkit's -title, in any of the forms it reads, keeps the window's
// title as given; --recover is noted.
TEST(CommandLineWords, TitleAndRecoverAreNoted) {
    // The -geometry row shows that another toolkit option with a value does not count as a title,
    // and the empty row that both flags start out false.
    const struct {
        std::vector<std::string> words;
        bool titleGiven, recover;
    } cases[] = {{{"-title", "Mine"}, true, false},
                 {{"-ti", "Mine"}, true, false},
                 {{"-geometry", "500x600"}, false, false},
                 {{"--recover"}, false, true},
                 {{}, false, false}};
    for (const auto& c : cases) {
        std::vector<std::string> words{"moundry"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(&word[0]);
        const CommandLine command = CommandLine::parse(int(argv.size()), argv.data());
        ASSERT_EQ(command.action, CommandLine::Run) << command.problem;
        // The program's name is in the list even for the empty row, so back() has a word to
        // return.
        EXPECT_EQ(command.titleGiven, c.titleGiven) << words.back();
        EXPECT_EQ(command.recover, c.recover) << words.back();
    }
}

TEST(StartPicture, ScreenshotOfTheStartSiteIsWhatTheViewShowsAtStart) {
    // Taken from this process's own window, with no part of the program's screenshot code path
    // assumed to agree: the two pictures meet only in the last line.
    const ViewPicture shown = drawnPicture(*shownSite()->view);

    const fs::path folder =
        fs::temp_directory_path() / ("moundry-start-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path picture = folder / "start.png";
    const ProgramRun run = runProgram({"--screenshot", picture.string()}, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    const ViewPicture written = ViewPicture::fromPng(readFile(picture));
    fs::remove_all(folder);
    // The sizes are checked as well as the pixels, since equal bytes alone would not tell 625 x
    // 590 from another shape with as many pixels.
    EXPECT_EQ(written.width, 625);
    EXPECT_EQ(written.height, 590);
    EXPECT_TRUE(written.rgb == shown.rgb);
}

}  // namespace
