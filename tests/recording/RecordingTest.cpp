#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"
#include "picture/ViewPicture.h"
#include "recording/MotionRecording.h"
#include "recording/PngFramesWriter.h"
#include "recording/RecordTarget.h"
#include "recording/ViewRecording.h"
#include "scene/SiteState.h"
#include "site/SiteFormat.h"
#include "support/DrawnPicture.h"
#include "support/ProgramRun.h"
#include "support/ShownSite.h"
#include "support/ShownWindows.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Three keyframes from 0.25 s to 1.1 s: at 10 frames a second, nine frames
// at 0.25, 0.35, ... 1.05 s, the last keyframe between frames.
const char* const MovingSite = R"({
  "format": "moundry-site", "version": 1,
  "keyframes": [
    { "seconds": 0.25, "machines": [
      { "name": "Excavator", "parameters": { "Spin": -60, "Arm": 45, "Bucket": 10 } },
      { "name": "DumpTruck", "parameters": { "Bucket": 1 } } ] },
    { "seconds": 0.75, "machines": [
      { "name": "Excavator", "parameters": { "Spin": 0, "Arm": 20, "Bucket": 100 } } ] },
    { "seconds": 1.1, "machines": [
      { "name": "DumpTruck", "parameters": { "Bucket": 50 } } ] }
  ]
})";
constexpr double FirstSeconds = 0.25;
constexpr int Fps = 10;
constexpr int Frames = 9;

std::vector<std::string> splitLine(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(field);
    return fields;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) all.push_back(line);
    return all;
}

// What the command `command` prints on standard output.
std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

// A folder of its own for each test, with the moving site in it.
class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("moundry-record-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        site = (folder / "moving.json").string();
        std::ofstream(site) << MovingSite;
    }
    void TearDown() override { fs::remove_all(folder); }

    // The names in the test's folder, apart from the site and the caught
    // output.
    std::vector<std::string> leftBehind() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename();
            if (name != "moving.json" && name != "stdout" && name != "stderr")
                names.push_back(name);
        }
        return names;
    }

    // The program's window with the moving site open.
    MoundryWindow* movingSite() const {
        MoundryWindow* window = shownSite();
        window->services.get<SiteDocument>().open(site);
        return window;
    }

    fs::path folder;
    std::string site;
};

TEST_F(Recording, TableHasAFrameAStepReadingBackToThePosesExactly) {
    MoundryWindow* window = movingSite();
    const std::vector<std::string> columns = MotionRecording::columns(window->site.machines());
    ASSERT_EQ(columns.size(), 23u + 12u) << "every parameter, then four tool points";
    EXPECT_EQ(columns[21], "TruckCrane.Extention 2");
    EXPECT_EQ(columns[26], "Excavator.tool.x");

    struct Case {
        int fps;
        int frames;
    };
    for (const Case c : {Case{10, 9}, Case{1, 1}, Case{240, 205}, Case{20, 18}}) {
        SCOPED_TRACE("fps " + std::to_string(c.fps));
        const fs::path table = folder / "poses.csv";
        const ProgramRun run =
            runProgram({"--record", table.string(), "--fps", std::to_string(c.fps), site}, folder);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");
        const std::vector<std::string> rows = lines(readFile(table));
        ASSERT_EQ(rows.size(), std::size_t(c.frames) + 1);
        std::vector<std::string> header{"seconds"};
        header.insert(header.end(), columns.begin(), columns.end());
        EXPECT_EQ(splitLine(rows[0]), header);
        for (int k = 0; k < c.frames; ++k) {
            const double seconds = FirstSeconds + double(k) / c.fps;
            window->services.get<KeyframeTrack>().pose(seconds, window->site.machines());
            const std::vector<std::string> fields = splitLine(rows[std::size_t(k) + 1]);
            ASSERT_EQ(fields.size(), header.size());
            EXPECT_EQ(std::strtod(fields[0].c_str(), nullptr), seconds) << "frame " << k;
            std::vector<float> expected;
            for (const Machine* machine : window->site.machines())
                expected.insert(expected.end(), machine->parameters.begin(),
                                machine->parameters.end());
            for (Machine* machine : window->site.machines()) {
                float x, y, z;
                if (machine->getToolPosition(x, y, z)) expected.insert(expected.end(), {x, y, z});
            }
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(std::strtof(fields[i + 1].c_str(), nullptr), expected[i])
                    << "frame " << k << ", " << header[i + 1];
        }
    }
}

// Each frame equals --screenshot of the site with the machines posed at the
// frame's time, and the live playback's picture at that time.
TEST_F(Recording, PngFramesAreTheScreenshotAndThePlaybackOfThePosedSite) {
    const ProgramRun run =
        runProgram({"--record", (folder / "frames/").string(), "--fps", "10", site}, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    std::vector<std::string> expected;
    for (int k = 0; k < Frames; ++k) expected.push_back(PngFramesWriter::frameName(k));
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(folder / "frames"))
        written.push_back(entry.path().filename());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);

    MoundryWindow* window = movingSite();
    window->services.get<KeyframePlayer>().clock = [] { return 0.0; };
    window->services.get<KeyframePlayer>().playOrPause(false);
    for (int k : {0, 3, 8}) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const ViewPicture frame =
            ViewPicture::fromPng(readFile(folder / "frames" / PngFramesWriter::frameName(k)));

        // The playback at the frame's time, on the clock it runs on.
        window->services.get<KeyframePlayer>().clock = [k] { return double(k) / Fps; };
        window->services.get<KeyframePlayer>().step();
        EXPECT_EQ(window->services.get<KeyframePlayer>().position, FirstSeconds + double(k) / Fps);
        const ViewPicture played = drawnPicture(*window->view);
        ASSERT_EQ(played.width, frame.width);
        EXPECT_TRUE(played.rgb == frame.rgb);

        // --screenshot of a site file holding that pose.
        SiteState posed = window->site.state();
        posed.keyframes.clear();
        const fs::path posedSite = folder / "posed.json", shot = folder / "posed.png";
        std::ofstream(posedSite) << SiteFormat::write(posed);
        const ProgramRun screenshot =
            runProgram({"--screenshot", shot.string(), posedSite.string()}, folder);
        ASSERT_EQ(screenshot.status, 0) << screenshot.err;
        EXPECT_TRUE(ViewPicture::fromPng(readFile(shot)).rgb == frame.rgb);
    }
    window->services.get<KeyframePlayer>().stop();
}

// With --size, and with no display, frames are drawn offscreen at that
// size, as --screenshot draws them.
TEST_F(Recording, SizedFramesWithNoDisplayAreTheSizedScreenshot) {
    const fs::path frames = folder / "frames";
    const ProgramRun run =
        runProgram({"--record", frames.string() + "/", "--size", "160x90", "--fps", "10", site},
                   folder, {"DISPLAY"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    const ViewPicture frame =
        ViewPicture::fromPng(readFile(frames / PngFramesWriter::frameName(5)));
    EXPECT_EQ(frame.width, 160);
    EXPECT_EQ(frame.height, 90);

    MoundryWindow* window = movingSite();
    window->services.get<KeyframeTrack>().pose(FirstSeconds + 0.5, window->site.machines());
    SiteState posed = window->site.state();
    posed.keyframes.clear();
    const fs::path posedSite = folder / "posed.json", shot = folder / "posed.png";
    std::ofstream(posedSite) << SiteFormat::write(posed);
    const ProgramRun screenshot =
        runProgram({"--screenshot", shot.string(), "--size", "160x90", posedSite.string()}, folder,
                   {"DISPLAY"});
    ASSERT_EQ(screenshot.status, 0) << screenshot.err;
    EXPECT_TRUE(ViewPicture::fromPng(readFile(shot)).rgb == frame.rgb);
}

TEST_F(Recording, AnimatedWebpHasEveryFrameAtItsTime) {
    const fs::path animation = folder / "moving.webp";
    const ProgramRun run =
        runProgram({"--record", animation.string(), "--fps", "10", site}, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_NE(commandOutput("webpinfo -quiet " + animation.string() + " 2>&1; echo status $?")
                  .find("status 0"),
              std::string::npos);

    const std::string bytes = readFile(animation);
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    ASSERT_TRUE(decoder);
    WebPAnimInfo info;
    ASSERT_TRUE(WebPAnimDecoderGetInfo(decoder, &info));
    EXPECT_EQ(info.canvas_width, 625u);
    EXPECT_EQ(info.canvas_height, 590u);
    EXPECT_EQ(info.frame_count, unsigned(Frames));
    EXPECT_EQ(info.loop_count, 0u) << "plays round and round";

    // Each frame ends 1/fps after it starts, and looks like the site then:
    // near the frame drawn at that time (the WebP is lossy), far from the
    // others.
    MoundryWindow* window = movingSite();
    int k = 0;
    uint8_t* rgba;
    int endMilliseconds;
    while (WebPAnimDecoderGetNext(decoder, &rgba, &endMilliseconds)) {
        EXPECT_EQ(endMilliseconds, (k + 1) * 100);
        if (k == 4) {
            auto difference = [&](double seconds) {
                window->services.get<KeyframeTrack>().pose(seconds, window->site.machines());
                const ViewPicture drawn = drawnPicture(*window->view);
                double sum = 0;
                for (std::size_t i = 0; i < drawn.rgb.size(); ++i)
                    sum += std::abs(int(drawn.rgb[i]) - int(rgba[i / 3 * 4 + i % 3]));
                return sum / double(drawn.rgb.size());
            };
            const double own = difference(FirstSeconds + 0.4);
            EXPECT_LT(own, 2.0);
            EXPECT_GT(difference(FirstSeconds), own * 2);
        }
        ++k;
    }
    EXPECT_EQ(k, Frames);
    WebPAnimDecoderDelete(decoder);
}

// libwebp comes with the WebP module, which only a WebP recording loads: a
// start that draws the site loads neither.
TEST_F(Recording, TheWebpLibraryIsLoadedOnlyToRecordAWebp) {
    const std::string picture = (folder / "start.png").string();
    const ProgramRun start = runProgram({"--screenshot", picture}, folder, {"LD_DEBUG=files"});
    EXPECT_EQ(start.status, 0) << start.err;
    EXPECT_EQ(start.err.find("moundry-webp.so"), std::string::npos);
    EXPECT_EQ(start.err.find("libwebp"), std::string::npos);

    const std::string animation = (folder / "moving.webp").string();
    const ProgramRun record =
        runProgram({"--record", animation, "--fps", "10", site}, folder, {"LD_DEBUG=files"});
    EXPECT_EQ(record.status, 0) << record.err;
    EXPECT_NE(record.err.find("moundry-webp.so"), std::string::npos);
    EXPECT_NE(record.err.find("file=libwebp.so"), std::string::npos);
    EXPECT_TRUE(fs::exists(animation));
}

TEST_F(Recording, Mp4IsH264InYuv420pPaddedToAnEvenSize) {
    const fs::path video = folder / "moving.mp4";
    const ProgramRun run =
        runProgram({"--record", video.string(), "--fps", "10", "--size", "99x51", site}, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "") << "FFmpeg's own lines are kept quiet";
    EXPECT_EQ(commandOutput("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                            "stream=codec_name,pix_fmt,width,height,avg_frame_rate,nb_read_frames "
                            "-of default=noprint_wrappers=1 " +
                            video.string()),
              "codec_name=h264\nwidth=100\nheight=52\npix_fmt=yuv420p\navg_frame_rate=10/1\n"
              "nb_read_frames=9\n");
}

TEST_F(Recording, BadOptionsAndTargetsAreRefusedAndLeaveNothing) {
    const std::string out = (folder / "out.webp").string();
    const std::string still = (folder / "still.json").string();
    std::ofstream(still) << R"({"format": "moundry-site", "version": 1})";
    const std::string plain = (folder / "plain").string();
    std::ofstream(plain) << "a file";

    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;  // the first line on standard error
    };
    const Case cases[] = {
        {{"--record", out}, 1, "moundry: the start site has no keyframes to record"},
        {{"--record", out, still}, 1, "moundry: " + still + " has no keyframes to record"},
        {{"--record", "/no/such/folder/out.webp", site},
         1,
         "moundry: cannot write /no/such/folder/out.webp: No such file or directory"},
        {{"--record", plain + "/", site}, 1, "moundry: cannot write " + plain + "/: not a folder"},
        {{"--record", plain + "/out.csv", site},
         1,
         "moundry: cannot write " + plain + "/out.csv: Not a directory"},
        {{"--record", out, (folder / "missing.json").string()}, 1, ""},
        {{"--record"}, 2, "moundry: --record needs the recording's file or folder name"},
        {{"--record", "out.gif", site},
         2,
         "moundry: --record writes NAME.webp, NAME.mp4, NAME.csv or a folder NAME/ of PNG "
         "frames, not 'out.gif'"},
        {{"--fps", "30", site}, 2, "moundry: --fps is for --record"},
        {{"--record", out, "--screenshot", "x.png", site},
         2,
         "moundry: --record and --screenshot cannot be given together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0]);
        const ProgramRun run = runProgram(c.arguments, folder);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        if (!c.message.empty()) {
            EXPECT_EQ(lines(run.err).at(0), c.message);
        }
        std::vector<std::string> left = leftBehind();
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"plain", "still.json"}));
    }
    for (const std::string fps : {"0", "241", "abc", "2.5", " 30", "30x", "", "-5"}) {
        SCOPED_TRACE("--fps '" + fps + "'");
        const ProgramRun run = runProgram({"--record", out, "--fps=" + fps, site}, folder);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(lines(run.err).at(0),
                  "moundry: --fps takes a whole number of frames a second from 1 to 240, not '" +
                      fps + "'");
    }
    std::vector<std::string> left = leftBehind();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"plain", "still.json"}));
}

// Ended by a signal half way, the recording leaves neither the target nor
// its partial file, and the program ends by that signal.
TEST_F(Recording, InterruptedRecordingLeavesNoFile) {
    std::ofstream(site) << R"({"format": "moundry-site", "version": 1, "keyframes": [
        { "seconds": 0, "machines": [ { "name": "Excavator", "parameters": { "Spin": 0 } } ] },
        { "seconds": 100000, "machines": [ { "name": "Excavator", "parameters": { "Spin": 90 } } ] }
    ]})";
    for (const std::string target : {"long.webp", "long.csv", "long/"}) {
        SCOPED_TRACE(target);
        const pid_t program =
            startProgram({"--record", (folder / target).string(), "--fps", "240", site}, folder);
        // Until the partial file is there, and a little longer.
        for (int i = 0; i < 200 && leftBehind().empty(); ++i) ::usleep(50000);
        ::usleep(300000);
        ASSERT_EQ(::kill(program, SIGTERM), 0);
        const ProgramRun run = finishProgram(program, folder);
        EXPECT_EQ(run.signal, SIGTERM);
        EXPECT_EQ(leftBehind(), std::vector<std::string>{});
    }
}

// A recording whose drawing or encoding fails half way leaves nothing
// under the target's name or beside it.
TEST_F(Recording, FailedRecordingLeavesNoFile) {
    MoundryWindow* window = movingSite();
    for (const std::string target : {"failed.webp", "failed/"}) {
        for (const bool drawFails : {true, false}) {
            SCOPED_TRACE(target + (drawFails ? ", the drawing fails" : ", the encoding fails"));
            int drawn = 0;
            auto draw = [&] {
                ViewPicture picture = drawnPicture(*window->view);
                if (++drawn < 3) return picture;
                if (drawFails) throw std::runtime_error("the drawing failed");
                picture.width = 0;  // a frame no writer can take
                return picture;
            };
            const std::string path = (folder / target).string();
            auto writer = makeFrameWriter(recordFormOf(path), path, Fps,
                                          MotionRecording::columns(window->site.machines()));
            bool failed = false;
            try {
                MotionRecording recording(window->services.get<KeyframeTrack>(),
                                          window->site.machines(), Fps, draw, std::move(writer));
                while (recording.step()) {
                }
                recording.finish();
            } catch (const std::runtime_error&) {
                failed = true;
            }
            EXPECT_TRUE(failed);
            EXPECT_EQ(leftBehind(), std::vector<std::string>{});
        }
    }
}

}  // namespace

namespace {

// The window's recording (Ctrl+F12), on the program's window with the
// moving site open.
class WindowRecording : public Recording {
protected:
    void SetUp() override {
        Recording::SetUp();
        // The site's own poses lie away from every keyframe's.
        window = movingSite();
        before = window->site.state();
    }

    // Runs the toolkit's loop until the notice starts with `text`.
    bool waitForNotice(const std::string& text) {
        for (int i = 0; i < 3000; ++i) {
            if (window->services.get<ViewNotice>().text.compare(0, text.size(), text) == 0)
                return true;
            Fl::wait(0.01);
        }
        return false;
    }

    // Where a band laid out just above the progress bar starts: the bar's
    // height while it shows, 0 otherwise.
    int aboveProgress() {
        static const BottomLayout::Place probe =
            window->bottom.add(ViewRecording::ProgressRank + 1, [] { return 0; });
        return window->bottom.band(probe, window->viewWidth()).y;
    }

    MoundryWindow* window = nullptr;
    SiteState before;
};

// Ctrl+F12 records the view as shown beside the site file while the loop
// runs on, with its progress bar in the bottom layout but not in the frames,
// and leaves the site as it was: the same animation as --record gives.
TEST_F(WindowRecording, CtrlF12RecordsTheViewBesideTheSiteAndChangesNothing) {
    ASSERT_FALSE(window->services.get<SiteDocument>().changedSinceSaved());
    EXPECT_EQ(aboveProgress(), 0);
    EXPECT_TRUE(window->pressKey(FL_F + 12, FL_CTRL, ""));
    ASSERT_TRUE(window->services.get<ViewRecording>().running());
    EXPECT_GT(aboveProgress(), 0) << "the progress bar takes its place";
    ASSERT_TRUE(waitForNotice("Recording saved to " + folder.string() + "/moundry-"));
    EXPECT_EQ(aboveProgress(), 0);
    const std::vector<std::string> written = leftBehind();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].substr(written[0].size() - 5), ".webp");
    EXPECT_TRUE(window->site.state() == before) << "every machine back where it was";
    EXPECT_FALSE(window->services.get<SiteDocument>().changedSinceSaved());

    const fs::path command = folder / "command.webp";
    const ProgramRun run = runProgram({"--record", command.string(), site}, folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readFile(folder / written[0]) == readFile(command));
}

// With the timeline, its plot, the help and a notice over the view, Ctrl+F12
// records the site alone, as --record does, while a picture (F12) keeps what
// the view shows but the notice.
TEST_F(WindowRecording, ControlsOverTheViewAreLeftOutOfTheFramesButNotThePictures) {
    const ViewPicture bare = ViewPicture::take(*window);
    EXPECT_TRUE(window->pressKey('l', 0, "l"));
    EXPECT_TRUE(window->pressKey('l', FL_SHIFT, "L"));
    EXPECT_TRUE(window->pressKey(FL_F + 1, 0, ""));
    window->showNotice("a notice over the view");
    EXPECT_TRUE(window->services.get<Timeline>().shown &&
                window->services.get<HelpPanel>().visible);
    EXPECT_FALSE(ViewPicture::take(*window).rgb == bare.rgb) << "a picture shows the controls";
    EXPECT_TRUE(ViewPicture::take(*window, ViewLayers::Recording).rgb == bare.rgb);

    EXPECT_TRUE(window->pressKey(FL_F + 12, FL_CTRL, ""));
    ASSERT_TRUE(waitForNotice("Recording saved to "));
    const std::vector<std::string> written = leftBehind();
    ASSERT_EQ(written.size(), 1u);
    const fs::path command = folder / "command.webp";
    const ProgramRun run = runProgram({"--record", command.string(), site}, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readFile(folder / written[0]) == readFile(command));

    EXPECT_TRUE(window->pressKey(FL_F + 1, 0, ""));
    EXPECT_TRUE(window->pressKey('l', FL_SHIFT, "L"));
    EXPECT_TRUE(window->pressKey('l', 0, "l"));
    window->services.get<ViewNotice>().clear();
}

// Escape cancels a recording half way and leaves no file; the site, its
// history and its changed mark are as they were, between frames too. With
// no keyframes a notice says there is nothing to record.
TEST_F(WindowRecording, EscapeCancelsLeavingNoFileAndNothingToRecordSaysSo) {
    window->chooseMachine(window->site.machines()[1]);
    window->addRock();  // a change of the site, not saved
    before = window->site.state();
    const std::size_t steps = window->services.get<SiteEditor>().history.undoCount();
    ASSERT_TRUE(window->services.get<SiteDocument>().changedSinceSaved());

    ASSERT_TRUE(window->pressKey(FL_F + 12, FL_CTRL, ""));
    // Each turn of the loop takes one frame at most, so the loop runs between
    // frames and the recording can be stopped half way.
    int turns = 0;
    for (; turns < 500 && window->services.get<ViewRecording>().running() &&
           window->services.get<ViewRecording>().done() < 3;
         ++turns)
        Fl::wait(0);
    ASSERT_TRUE(window->services.get<ViewRecording>().running());
    EXPECT_GE(turns, 3);
    EXPECT_TRUE(window->site.state() == before) << "put back between frames";
    EXPECT_TRUE(window->pressKey(FL_Escape, 0, ""));
    EXPECT_FALSE(window->services.get<ViewRecording>().running());
    EXPECT_TRUE(window->shown()) << "Escape closed the recording, not the window";
    EXPECT_EQ(window->services.get<ViewNotice>().text, "Recording cancelled, nothing saved");
    for (int i = 0; i < 20; ++i) Fl::wait(0.01);
    EXPECT_EQ(leftBehind(), std::vector<std::string>{});
    EXPECT_TRUE(window->site.state() == before);
    EXPECT_TRUE(window->services.get<SiteDocument>().changedSinceSaved());
    EXPECT_EQ(window->services.get<SiteEditor>().history.undoCount(), steps);

    window->services.get<KeyframeTrack>().clear();
    EXPECT_TRUE(window->pressKey(FL_F + 12, FL_CTRL, ""));
    EXPECT_FALSE(window->services.get<ViewRecording>().running());
    EXPECT_EQ(window->services.get<ViewNotice>().text,
              "Nothing to record: the site has no keyframes (K adds one)");
    EXPECT_EQ(leftBehind(), std::vector<std::string>{});
}

// A recording that cannot be started, or fails at its end (a folder has
// taken the file's name meanwhile), says so and leaves no file of its own;
// so does one that a site opened meanwhile cancels.
TEST_F(WindowRecording, FailureOrAnotherSiteLeavesNoFile) {
    EXPECT_FALSE(
        window->services.get<ViewRecording>().start((folder / "missing" / "out.webp").string()));
    EXPECT_EQ(window->services.get<ViewNotice>().text.rfind("No recording saved: ", 0), 0u)
        << window->services.get<ViewNotice>().text;
    window->services.get<ViewNotice>().clear();

    const fs::path target = folder / "taken.webp";
    ASSERT_TRUE(window->services.get<ViewRecording>().start(target.string()));
    fs::create_directories(target / "inside");
    ASSERT_TRUE(waitForNotice("No recording saved: "));
    EXPECT_FALSE(window->services.get<ViewRecording>().running());
    EXPECT_EQ(leftBehind(), std::vector<std::string>{"taken.webp"}) << "only the folder";
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_TRUE(window->site.state() == before);

    // Another site opened while recording ends the recording of this one.
    fs::remove_all(target);
    ASSERT_TRUE(window->services.get<ViewRecording>().start(target.string()));
    window->services.get<SiteDocument>().open(site);
    EXPECT_FALSE(window->services.get<ViewRecording>().running());
    EXPECT_EQ(window->services.get<ViewNotice>().text, "Recording cancelled, nothing saved");
    EXPECT_EQ(leftBehind(), std::vector<std::string>{});
}

// Closing the window while it records (a window of its own, since it goes)
// ends the recording and leaves no file.
class ClosingWhileRecording : public ShownSiteTest {
protected:
    void SetUp() override {
        ShownSiteTest::SetUp();
        folder = fs::temp_directory_path() / ("moundry-close-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream((folder / "moving.json").string()) << MovingSite;
    }
    void TearDown() override {
        ShownSiteTest::TearDown();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(ClosingWhileRecording, LeavesNoFile) {
    window->services.get<SiteDocument>().open((folder / "moving.json").string());
    ASSERT_TRUE(window->pressKey(FL_F + 12, FL_CTRL, ""));
    for (int i = 0; i < 100 && window->services.get<ViewRecording>().done() < 2; ++i) Fl::wait(0);
    ASSERT_TRUE(window->services.get<ViewRecording>().running());
    window->requestClose();
    EXPECT_FALSE(window->shown());
    EXPECT_FALSE(window->services.get<ViewRecording>().running());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"moving.json"});
}

}  // namespace
