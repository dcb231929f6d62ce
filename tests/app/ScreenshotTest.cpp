#include "picture/ViewPicture.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("moundry-screenshot-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The picture `moundry --screenshot` writes with these arguments (and
    // the quarry example), under the display or with none.
    ViewPicture screenshot(std::vector<std::string> arguments, bool withDisplay) {
        const fs::path picture = folder / "shot.png";
        fs::remove(picture);
        arguments.insert(arguments.begin(), {"--screenshot", picture.string()});
        arguments.push_back(quarry);
        const ProgramRun run = runProgram(
            arguments, folder,
            withDisplay ? std::vector<std::string>{} : std::vector<std::string>{"DISPLAY"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return ViewPicture::fromPng(readFile(picture));
    }

    fs::path folder;
    const std::string quarry = std::string(MOUNDRY_EXAMPLES_DIR) + "/quarry.moundry.json";
};

// How many pixels of `a` and `b` (of one size) differ at all.
int differingPixels(const ViewPicture& a, const ViewPicture& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3)
        count += std::memcmp(&a.rgb[i], &b.rgb[i], 3) != 0;
    return count;
}

TEST_F(ScreenshotTest, WithNoDisplayThePictureIsTheOneTheWindowGives) {
    struct Case {
        std::vector<std::string> arguments;
        int width, height;
    };
    const Case cases[] = {
        {{}, 625, 590},                        // the shown view's own back buffer
        {{"-geometry", "700x650"}, 525, 640},  // the window's size without a window
        {{"--size", "128"}, 128, 121},         // what a thumbnailer asks for
        {{"--size", "300x200"}, 300, 200},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += argument + " ";
        SCOPED_TRACE(line);
        const ViewPicture shown = screenshot(c.arguments, true);
        const ViewPicture offscreen = screenshot(c.arguments, false);
        EXPECT_EQ(shown.width, c.width);
        EXPECT_EQ(shown.height, c.height);
        EXPECT_EQ(offscreen.width, c.width);
        EXPECT_EQ(offscreen.height, c.height);
        EXPECT_EQ(differingPixels(shown, offscreen), 0);
    }
}

TEST_F(ScreenshotTest, SizeDrawsTheViewAtThatSizeRatherThanScalingIt) {
    // The cameras keep their vertical field of view, so a view twice as wide
    // shows in its middle what the narrow one shows whole, pixel for pixel
    // but for rounding at the edges of faces. A stretched picture would
    // differ almost everywhere.
    const ViewPicture narrow = screenshot({"--size", "624x590"}, false);
    const ViewPicture wide = screenshot({"--size", "1248x590"}, false);
    ViewPicture middle = narrow;
    for (int y = 0; y < 590; ++y)
        std::memcpy(&middle.rgb[std::size_t(y) * 624 * 3],
                    &wide.rgb[(std::size_t(y) * 1248 + 312) * 3], 624 * 3);
    EXPECT_LT(differingPixels(narrow, middle), 624 * 590 / 50);
}

TEST_F(ScreenshotTest, WithNoDisplayItReadsAndWritesNothingButItsFiles) {
    // A home and a cache folder the run could write its state into.
    const fs::path home = folder / "home";
    fs::create_directories(home);
    const fs::path out = folder / "out";
    fs::create_directories(out);
    const fs::path picture = out / "quarry.png";
    const ProgramRun run =
        runProgram({"--screenshot", picture.string(), "--size", "128", quarry}, folder,
                   {"DISPLAY", "HOME=" + home.string(), "XDG_CACHE_HOME", "XDG_CONFIG_HOME"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_empty(home));
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string>{"quarry.png"});
}

// EGL is loaded for a picture drawn offscreen alone: the shown window's
// picture, like the window's own start, does without it.
TEST_F(ScreenshotTest, EglIsLoadedOnlyToDrawOffscreen) {
    const std::string picture = (folder / "start.png").string();
    const ProgramRun shown = runProgram({"--screenshot", picture}, folder, {"LD_DEBUG=files"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err.find("file=libEGL"), std::string::npos);

    const ProgramRun offscreen =
        runProgram({"--screenshot", picture}, folder, {"DISPLAY", "LD_DEBUG=files"});
    EXPECT_EQ(offscreen.status, 0) << offscreen.err;
    EXPECT_NE(offscreen.err.find("file=libEGL"), std::string::npos);
}

}  // namespace
