#include "app/DesktopWindow.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "picture/ViewPicture.h"
#include "support/FileText.h"
#include "support/ShownWindows.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Valuator.H>
#include <FL/x.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

// The window made a desktop window before it is shown, as the program does.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new MoundryWindow(50, 50);
        makeDesktopWindow(window);
        window->show();
        for (int i = 0; i < 100 && !window->view->shown(); ++i) Fl::wait(0.05);
        Fl::check();
    }
    void TearDown() override { delete window; }

    void expectLayout(int width, int height) {
        EXPECT_EQ(window->w(), width);
        EXPECT_EQ(window->h(), height);
        EXPECT_EQ(window->view->x(), 5);
        EXPECT_EQ(window->view->y(), 5);
        EXPECT_EQ(window->viewWidth(), width - 175);
        EXPECT_EQ(window->viewHeight(), height - 10);
        EXPECT_EQ(window->panel->x(), width - 170);
        EXPECT_EQ(window->panel->y(), 0);
        EXPECT_EQ(window->panel->w(), 170);
        EXPECT_EQ(window->panel->h(), 590);
        // The panel's widgets move with it and keep their sizes.
        EXPECT_EQ(window->machineList->x(), width - 165);
        EXPECT_EQ(window->machineList->h(), 105);
        EXPECT_EQ(window->sliders[9]->x(), width - 165);
        EXPECT_EQ(window->sliders[9]->y(), 560);
        EXPECT_EQ(window->sliders[9]->w(), 160);
    }

    MoundryWindow* window = nullptr;
};

TEST_F(DesktopWindowTest, OpensAtItsSizeAndGrowsTheViewOnly) {
    EXPECT_EQ(window->x(), 50);
    EXPECT_EQ(window->y(), 50);
    expectLayout(800, 600);
    // The window manager is told the smallest size and no largest.
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(fl_display, fl_xid(window), &hints, &supplied));
    ASSERT_TRUE(hints.flags & PMinSize);
    EXPECT_EQ(hints.min_width, MinWidth);
    EXPECT_EQ(hints.min_height, MinHeight);
    EXPECT_FALSE(hints.flags & PMaxSize);

    for (int size : {0, 1, 2}) {
        const int width[] = {1000, 400, 800}, height[] = {750, 600, 600};
        window->resize(50, 50, width[size], height[size]);
        expectLayout(width[size], height[size]);
    }
    // -geometry resizes with the window as its own resizable for a moment.
    window->resizable(window);
    window->resize(50, 50, 900, 650);
    window->resizable(nullptr);
    expectLayout(900, 650);
}

TEST_F(DesktopWindowTest, F11TogglesFullScreen) {
    ASSERT_TRUE(window->shortcuts.run(FL_F + 11, 0));
    for (int i = 0; i < 20; ++i) Fl::wait(0.02);
    EXPECT_TRUE(window->fullscreen_active());
    expectLayout(Fl::w(), Fl::h());
    ASSERT_TRUE(window->shortcuts.run(FL_F + 11, 0));
    for (int i = 0; i < 20; ++i) Fl::wait(0.02);
    EXPECT_FALSE(window->fullscreen_active());
    expectLayout(800, 600);
}

// The size the program sets (-geometry, leaving full screen) is no limit:
// the window manager is still told the smallest size and no largest.
TEST_F(DesktopWindowTest, StaysResizableAfterTheProgramSetsItsSize) {
    auto expectResizable = [this](const char* after) {
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(fl_display, fl_xid(window), &hints, &supplied));
        EXPECT_EQ(hints.min_width, MinWidth) << after;
        EXPECT_EQ(hints.min_height, MinHeight) << after;
        EXPECT_FALSE(hints.flags & PMaxSize) << after;
    };
    window->resize(50, 50, 1000, 700);
    expectResizable("a resize");
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(window->shortcuts.run(FL_F + 11, 0));
        for (int i = 0; i < 20; ++i) Fl::wait(0.02);
    }
    EXPECT_FALSE(window->fullscreen_active());
    expectResizable("full screen and back");
}

// A size below the smallest (-geometry 100x700) is raised to it, so the view
// keeps its pixels and a picture of it can be taken.
TEST_F(DesktopWindowTest, NeverSmallerThanItsSmallestSize) {
    const int asked[][2] = {{100, 700}, {10, 10}, {500, 300}};
    for (const auto& size : asked) {
        window->resize(50, 50, size[0], size[1]);
        expectLayout(std::max(size[0], MinWidth), std::max(size[1], MinHeight));
        const ViewPicture picture = ViewPicture::take(*window);
        EXPECT_EQ(picture.width, window->viewWidth());
    }
}

TEST_F(DesktopWindowTest, ClassMatchesTheDesktopEntryAndTheWindowCarriesTheIcon) {
    EXPECT_STREQ(window->xclass(), WindowClass);
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(fl_display, fl_xid(window), &hint));
    EXPECT_STREQ(hint.res_class, "Moundry");  // the toolkit capitalises the class
    EXPECT_STREQ(hint.res_name, WindowClass);
    XFree(hint.res_name);
    XFree(hint.res_class);

    // The icon the desktop shows: width, height, then 64 x 64 pixels, each
    // opaque 0xAARRGGBB: the icon file's pixels, which the program carries.
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char* data = nullptr;
    XGetWindowProperty(fl_display, fl_xid(window), XInternAtom(fl_display, "_NET_WM_ICON", False),
                       0, 2 + 64 * 64, False, AnyPropertyType, &type, &format, &count, &left,
                       &data);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(count, 2u + 64u * 64u);
    EXPECT_EQ(left, 0u);
    const long* icon = reinterpret_cast<long*>(data);
    EXPECT_EQ(icon[0], 64);
    EXPECT_EQ(icon[1], 64);
    const ViewPicture file = ViewPicture::fromPng(fileText(
        std::string(MOUNDRY_EXAMPLES_DIR) + "/../data/icons/hicolor/64x64/apps/moundry.png"));
    ASSERT_EQ(file.rgb.size(), 64u * 64u * 3u);
    int differing = 0;
    for (int i = 0; i < 64 * 64; ++i) {
        const unsigned char* rgb = &file.rgb[std::size_t(i) * 3];
        differing +=
            (icon[2 + i] & 0xffffffffL) != (0xff000000L | rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    }
    EXPECT_EQ(differing, 0);
    XFree(data);

    std::ifstream entry(std::string(MOUNDRY_EXAMPLES_DIR) + "/../data/moundry.desktop");
    std::string line, wmClass;
    while (std::getline(entry, line))
        if (line.rfind("StartupWMClass=", 0) == 0) wmClass = line.substr(15);
    EXPECT_EQ(wmClass, WindowClass);
}

}  // namespace
