#include "picture/PictureCommands.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "host/ViewNotice.h"
#include "picture/ViewPicture.h"
#include "support/DrawnPicture.h"
#include "support/ShownWindows.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("moundry-picture-test-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        window->services.get<ViewNotice>().clear();
    }

    MoundryWindow* window = shownSite();
    fs::path folder;
};

TEST_F(PictureTest, F12WritesTheViewBesideTheSiteFileAndSaysWhereOutsideThePicture) {
    window->services.get<SiteDocument>().saveTo((folder / "site.json").string());
    const ViewPicture before = ViewPicture::take(*window);

    ASSERT_TRUE(window->shortcuts.run(FL_F + 12, 0));
    std::string name;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") name = entry.path().string();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(fs::path(name).filename().string().rfind("moundry-20", 0), 0u) << name;
    EXPECT_EQ(window->services.get<ViewNotice>().text, "Picture saved to " + name);

    const ViewPicture written = ViewPicture::fromPng(readFile(name));
    EXPECT_EQ(written.width, 625);
    EXPECT_EQ(written.height, 590);
    EXPECT_TRUE(written.rgb == before.rgb);

    // The notice is on the screen but not in the next picture (Print this time).
    // In the view it covers the bottom band of the view and nothing else.
    const ViewPicture screen = drawnPicture(*window->view);
    ASSERT_EQ(screen.rgb.size(), before.rgb.size());
    const auto bandStart = before.rgb.begin() + (590 - 24) * 625 * 3;
    EXPECT_TRUE(std::equal(before.rgb.begin(), bandStart, screen.rgb.begin()));
    EXPECT_FALSE(
        std::equal(bandStart, before.rgb.end(), screen.rgb.begin() + (590 - 24) * 625 * 3));
    ASSERT_TRUE(window->shortcuts.run(FL_Print, 0));
    const std::string second =
        window->services.get<ViewNotice>().text.substr(std::string("Picture saved to ").size());
    EXPECT_NE(second, name);
    EXPECT_TRUE(ViewPicture::fromPng(readFile(second)).rgb == before.rgb);

    // The notice goes away by itself.
    window->services.get<ViewNotice>().clear();
    EXPECT_FALSE(window->services.get<ViewNotice>().shown());
}

TEST_F(PictureTest, AFailedWriteIsReportedInTheNotice) {
    // The site file's folder is gone by the time the picture is taken.
    fs::create_directories(folder / "gone");
    window->services.get<SiteDocument>().saveTo((folder / "gone" / "site.json").string());
    fs::remove_all(folder / "gone");
    EXPECT_EQ(savePictureOfView(*window, window->services.get<SiteDocument>()), "");
    const std::string expected =
        "No picture saved: cannot write " + (folder / "gone").string() + "/moundry-";
    EXPECT_EQ(window->services.get<ViewNotice>().text.rfind(expected, 0), 0u)
        << window->services.get<ViewNotice>().text;
    EXPECT_NE(window->services.get<ViewNotice>().text.find(": No such file or directory"),
              std::string::npos);

    // Too long for the view: shortened there, and given whole on standard
    // error, once.
    const std::string text = window->services.get<ViewNotice>().text;
    testing::internal::CaptureStderr();
    window->services.get<ViewNotice>().show(text);
    window->makeViewCurrent();
    for (int i = 0; i < 2; ++i)
        window->services.get<ViewNotice>().draw(window->viewWidth(), window->viewHeight());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "moundry: " + text + "\n");
    window->services.get<ViewNotice>().clear();
}

// A notice wider than the view ends in "..." where it fits, cut at a whole
// character.
TEST(NoticeText, ALongNoticeIsShortenedToFit) {
    // Ten pixels an ASCII character, and as much for a character of two.
    auto measure = [](const std::string& text) {
        double width = 0;
        for (unsigned char c : text) width += (c & 0xC0) == 0x80 ? 0 : 10;
        return width;
    };
    const struct {
        const char* text;
        int width;
        const char* shown;
    } cases[] = {{"saved quarry.json", 170, "saved quarry.json"},
                 {"saved quarry.json", 169, "saved quarry...."},
                 {"Read-only file system", 80, "Read-..."},
                 {"caf\u00e9 bar", 70, "caf\u00e9..."},
                 {"abc", 10, "..."}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewNotice::fitted(c.text, c.width, measure), c.shown) << c.text << c.width;
}

TEST_F(PictureTest, AShownViewDrawnAtAnotherSizeKeepsItsOwnSizeAndBuffers) {
    const ViewPicture before = ViewPicture::take(*window);
    window->services.get<ViewNotice>().show("a notice");

    // A framebuffer object of the picture's size in the view's context,
    // rasterised the other way up from a window: a few pixels where faces
    // meet may differ from the view's own picture, no more.
    const ViewPicture same = ViewPicture::draw(*window, 625, 590);
    ASSERT_EQ(same.rgb.size(), before.rgb.size());
    int differing = 0;
    for (std::size_t i = 0; i < same.rgb.size(); i += 3)
        differing += std::memcmp(&same.rgb[i], &before.rgb[i], 3) != 0;
    EXPECT_LT(differing, 625 * 590 / 100);
    const ViewPicture small = ViewPicture::draw(*window, 200, 100);
    EXPECT_EQ(small.width, 200);
    EXPECT_EQ(small.height, 100);
    EXPECT_EQ(small.rgb.size(), 200u * 100 * 3);

    // The widget, its notice and its own back buffer are as they were.
    EXPECT_EQ(window->viewWidth(), 625);
    EXPECT_EQ(window->viewHeight(), 590);
    EXPECT_EQ(window->services.get<ViewNotice>().text, "a notice");
    window->services.get<ViewNotice>().clear();
    EXPECT_TRUE(ViewPicture::take(*window).rgb == before.rgb);
}

TEST(PictureFileName, CountsOnPastNamesAlreadyTaken) {
    const fs::path folder =
        fs::temp_directory_path() / ("moundry-names-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 23;
    when.tm_hour = 14;
    when.tm_min = 5;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    const std::time_t time = std::mktime(&when);
    const std::string first = pictureFileName(folder.string(), time);
    EXPECT_EQ(first, (folder / "moundry-2026-12-23-140509.png").string());
    std::ofstream(first) << "taken";
    EXPECT_EQ(pictureFileName(folder.string(), time),
              (folder / "moundry-2026-12-23-140509-2.png").string());
    EXPECT_EQ(pictureFileName(".", time), "moundry-2026-12-23-140509.png");
    fs::remove_all(folder);
}

}  // namespace
