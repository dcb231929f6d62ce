// The help over the site view: hidden, the frame is the frame without it,
// call for call; shown, it draws its text and leaves GL as it found it.

#include "controls/HelpPanel.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "host/ViewNotice.h"
#include "render/ViewOverlay.h"
#include "support/GlTrace.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class HelpPanelTest : public ShownSiteTest {
protected:
    std::vector<GlCall> drawTraced() {
        window->makeViewCurrent();
        startGlTrace();
        window->view->draw();
        return stopGlTrace();
    }
};

// Every GL state the panel could touch, as numbers.
std::vector<GLfloat> glStateNow() {
    std::vector<GLfloat> state;
    for (GLenum cap : {GL_LIGHTING, GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_DEPTH_TEST, GL_STENCIL_TEST,
                       GL_COLOR_MATERIAL, GL_BLEND, GL_TEXTURE_2D, GL_CULL_FACE, GL_ALPHA_TEST,
                       GL_SCISSOR_TEST, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_FOG})
        state.push_back(glIsEnabled(cap));
    const std::pair<GLenum, int> values[] = {
        {GL_MATRIX_MODE, 1},
        {GL_MODELVIEW_MATRIX, 16},
        {GL_PROJECTION_MATRIX, 16},
        {GL_MODELVIEW_STACK_DEPTH, 1},
        {GL_PROJECTION_STACK_DEPTH, 1},
        {GL_CURRENT_COLOR, 4},
        {GL_CURRENT_RASTER_POSITION, 4},
        {GL_CURRENT_NORMAL, 3},
        {GL_LIST_BASE, 1},
        {GL_BLEND_SRC, 1},
        {GL_BLEND_DST, 1},
        {GL_DEPTH_FUNC, 1},
        {GL_DEPTH_WRITEMASK, 1},
        {GL_VIEWPORT, 4},
        {GL_TEXTURE_BINDING_2D, 1},
        {GL_UNPACK_ALIGNMENT, 1},
        {GL_UNPACK_ROW_LENGTH, 1},
        {GL_STENCIL_FUNC, 1},
        {GL_STENCIL_REF, 1},
        {GL_STENCIL_VALUE_MASK, 1},
        {GL_STENCIL_WRITEMASK, 1},
        {GL_STENCIL_PASS_DEPTH_PASS, 1},
        {GL_COLOR_MATERIAL_PARAMETER, 1},
        {GL_SHADE_MODEL, 1},
        {GL_POLYGON_MODE, 2},
        {GL_LINE_WIDTH, 1},
        {GL_ATTRIB_STACK_DEPTH, 1},
        {GL_CLIENT_ATTRIB_STACK_DEPTH, 1},
    };
    for (const auto& [name, count] : values) {
        GLfloat v[16] = {};
        glGetFloatv(name, v);
        state.insert(state.end(), v, v + count);
    }
    return state;
}

}  // namespace

TEST_F(HelpPanelTest, HiddenHelpLeavesTheFrameCallForCall) {
    const std::vector<GlCall> before = drawTraced();
    window->services.get<HelpPanel>().visible = true;
    const std::vector<GlCall> shown = drawTraced();
    window->services.get<HelpPanel>().visible = false;
    const std::vector<GlCall> hidden = drawTraced();

    EXPECT_TRUE(sameCalls(before, hidden));
    ASSERT_GT(shown.size(), before.size()) << "shown, the help draws";
    EXPECT_TRUE(sameCalls(
        before, std::vector<GlCall>(shown.begin(), shown.begin() + std::ptrdiff_t(before.size()))))
        << "the help draws after the whole site";
}

TEST_F(HelpPanelTest, ShownHelpDrawsItsTextAndPutsBackEveryGlStateItTouched) {
    window->makeViewCurrent();
    window->view->draw();
    const std::vector<GLubyte> site = backBufferPicture(window->view);
    const std::vector<GLfloat> state = glStateNow();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "before the help";

    window->services.get<HelpPanel>().draw(window->viewWidth(), window->viewHeight());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(glStateNow(), state);

    // The panel darkens the top left and its text stands out of it.
    const std::vector<GLubyte> withHelp = backBufferPicture(window->view);
    const int w = window->viewWidth(), h = window->viewHeight();
    int changed = 0, bright = 0;
    for (int y = h - 300; y < h - 20; ++y)
        for (int x = 20; x < 300; ++x) {
            const std::size_t at = std::size_t((y * w + x) * 3);
            if (withHelp[at] != site[at] || withHelp[at + 2] != site[at + 2]) ++changed;
            if (withHelp[at] > 180 && withHelp[at + 1] > 180) ++bright;
        }
    EXPECT_GT(changed, 280 * 280 / 2);
    EXPECT_GT(bright, 200) << "the help's text";
}

// The help names the mouse, the keys and the slider keys.
TEST(HelpPanel, ListsTheMouseTheKeysAndTheSliderKeys) {
    MoundryWindow window(50, 50);
    std::string all;
    for (const HelpPanel::Line& line : HelpPanel::linesOf(window.shortcuts))
        all += std::string(line.keys) + " " + line.does + "\n";
    for (const char* named : {"right-drag", "Alt+right-drag",
                              "wheel",      "right double-click",
                              "left-click", "1 to 9",
                              "W, M, D",    "R",
                              "Delete",     "Shift+H",
                              "Ctrl+Z",     "Ctrl+Y",
                              "Ctrl+S",     "Ctrl+O",
                              "F12",        "Print",
                              "F11",        "F1",
                              "Escape",     "Page Up",
                              "Home",       "Enter",
                              "J, Shift+J", "E, Shift+E",
                              "K, Shift+K", "P, Shift+P"})
        EXPECT_NE(all.find(named), std::string::npos) << named;
}

// The help ends by naming where the user guide is: under the program's own
// prefix when it is installed there, else where the package puts it (as for
// a test program, which lies in the build folder).
TEST(HelpPanel, EndsByNamingWhereTheUserGuideIs) {
    MoundryWindow window(50, 50);
    const std::vector<HelpPanel::Line> lines = HelpPanel::linesOf(window.shortcuts);
    ASSERT_FALSE(lines.empty());
    EXPECT_STREQ(lines.back().keys, "User guide: /usr/share/doc/moundry/");
    EXPECT_STREQ(lines.back().does, "") << "a heading";
}

namespace {

// Whether the keys of a help line ("K, Shift+K", "A / Delete", "1 to 9")
// name this key.
bool namesKey(const std::string& keys, const std::string& name) {
    std::size_t from = 0;
    while (from <= keys.size()) {
        std::size_t end = keys.find(", ", from);
        const std::size_t slash = keys.find(" / ", from);
        if (slash < end) end = slash;
        const std::string item = keys.substr(from, end - from);
        if (item == name) return true;
        // A range of single characters, "1 to 9".
        if (item.size() == 6 && item.substr(1, 4) == " to " && name.size() == 1 &&
            name[0] >= item[0] && name[0] <= item[5])
            return true;
        if (end == std::string::npos) break;
        from = end + (end == slash ? 3 : 2);
    }
    return false;
}

}  // namespace

// Every key the program binds is shown in the help, on a line that names it.
TEST(HelpPanel, EveryBindingIsOnALineOfTheHelpThatNamesItsKey) {
    MoundryWindow window(50, 50);
    const std::vector<HelpPanel::Line> lines = HelpPanel::linesOf(window.shortcuts);
    ASSERT_GT(window.shortcuts.bindings().size(), 40u);
    for (const ShortcutKeys::Binding& binding : window.shortcuts.bindings()) {
        const std::string name =
            ShortcutKeys::keyName(binding.key, binding.modifiers, binding.text);
        bool shown = false;
        for (const HelpPanel::Line& line : lines)
            shown = shown || (std::string(line.keys) == binding.help.keys &&
                              std::string(line.does) == binding.help.does);
        EXPECT_TRUE(shown) << name << " is not in the help";
        EXPECT_TRUE(namesKey(binding.help.keys, name))
            << "the help line \"" << binding.help.keys << "\" does not name " << name;
    }
}

namespace {

// A font whose every character is half its size wide.
double halfSizeCharacters(const std::string& text, int fontSize) {
    return double(text.size()) * fontSize / 2.0;
}

}  // namespace

// Laid out in any room, every line of the help is there whole, in its order,
// each piece inside the box and the box inside the room, in no font under
// 10 px (smaller ones lose the apostrophes); a room too small for the help
// shows a column of what fits and scrolls the rest.
TEST(HelpPanel, LaysOutEveryLineInsideItsRoomAtEverySize) {
    MoundryWindow window(50, 50);
    const std::vector<HelpPanel::Line> lines = HelpPanel::linesOf(window.shortcuts);
    struct Case {
        int width, height;
        bool scrolls;
    } cases[] = {
        {1260, 1004, false}, {605, 570, true}, {605, 526, true},
        {605, 376, true},    {205, 570, true}, {60, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        int smallestTried = 1000;
        const HelpPanel::Layout layout =
            HelpPanel::layOut(lines, c.width, c.height, [&](const std::string& text, int fontSize) {
                smallestTried = std::min(smallestTried, fontSize);
                return halfSizeCharacters(text, fontSize);
            });
        EXPECT_EQ(layout.scrolls(), c.scrolls);
        EXPECT_GE(smallestTried, 10);
        EXPECT_GE(layout.fontSize, 10);
        EXPECT_EQ(layout.lineHeight, layout.fontSize + 4);
        if (c.width > 100) {
            EXPECT_LE(layout.width, c.width);
            EXPECT_LE(layout.height(), c.height);
        }
        // Each line's pieces, in their order, give its text, in rows of
        // one column that come after the line before.
        std::vector<std::string> keys(lines.size()), does(lines.size());
        std::pair<int, int> lastPlace{0, -1};
        int lastLine = -1;
        for (const HelpPanel::Layout::Piece& piece : layout.pieces) {
            std::string& text = (piece.keys ? keys : does)[std::size_t(piece.line)];
            text += (text.empty() ? "" : " ") + piece.text;
            if (c.width > 100) {
                EXPECT_LE(piece.x + halfSizeCharacters(piece.text, layout.fontSize),
                          layout.width - HelpPanel::Padding)
                    << piece.text;
            }
            EXPECT_LT(piece.row, layout.rows);
            if (piece.line != lastLine) {
                EXPECT_EQ(piece.line, lastLine + 1);
                EXPECT_EQ(layout.firstRows.at(std::size_t(piece.line)), piece.row) << piece.text;
                EXPECT_GT(std::make_pair(piece.column, piece.row), lastPlace) << piece.text;
                lastLine = piece.line;
            }
            lastPlace = std::max(lastPlace, std::make_pair(piece.column, piece.row));
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(keys[i], lines[i].keys);
            EXPECT_EQ(does[i], lines[i].does);
        }
    }
}

// In the toolkit's own font, at the smallest window, at the window's start
// size, and there with the timeline's strip and plot shown: the help draws
// nothing outside its room (the view less its margins and the strips), and
// each of its texts ends inside its box.
TEST_F(HelpPanelTest, FitsTheViewAtTheSmallestAndTheStartSize) {
    struct Case {
        int width, height;
        bool strip, plot;
        bool scrolls;
    } cases[] = {{400, 600, false, false, true},
                 // In no font of 10 px or more does every key go in.
                 {800, 600, false, false, true},
                 {800, 600, true, false, true},
                 {800, 600, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.strip ? " with the strip" : "") + (c.plot ? " and the plot" : ""));
        window->resize(window->x(), window->y(), c.width, c.height);
        for (int i = 0; i < 10; ++i) Fl::check();
        window->services.get<Timeline>().shown = c.strip;
        window->services.get<Timeline>().plotShown = c.plot;
        window->services.get<HelpPanel>().visible = false;
        const int w = window->viewWidth(), h = window->viewHeight();
        window->makeViewCurrent();
        window->view->draw();
        const std::vector<GLubyte> site = backBufferPicture(window->view);
        window->services.get<HelpPanel>().visible = true;
        window->makeViewCurrent();
        window->view->draw();
        const std::vector<GLubyte> withHelp = backBufferPicture(window->view);

        const int bottom = window->bottom.heightBelow(ViewNotice::BottomRank) + HelpPanel::Margin;
        int outside = 0, inside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t at = std::size_t((y * w + x) * 3);
                const bool changed = withHelp[at] != site[at] || withHelp[at + 1] != site[at + 1] ||
                                     withHelp[at + 2] != site[at + 2];
                const bool inRoom = x >= HelpPanel::Margin && x < w - HelpPanel::Margin &&
                                    y >= bottom && y < h - HelpPanel::Margin;
                (inRoom ? inside : outside) += changed;
            }
        EXPECT_EQ(outside, 0) << "pixels changed outside the help's room";
        EXPECT_GT(inside, (w - 20) * (h - bottom - 10) / 3);

        HelpPanel::Layout layout;
        std::vector<float> widths;
        drawOverView(w, h, [&] {
            layout = window->services.get<HelpPanel>().layoutFor(w, h);
            chooseOverlayFont(FL_HELVETICA, layout.fontSize);
            for (const HelpPanel::Layout::Piece& piece : layout.pieces)
                widths.push_back(wordsWidth(piece.text.c_str()));
        });
        EXPECT_EQ(layout.scrolls(), c.scrolls);
        EXPECT_GE(layout.fontSize, 10);
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_LE(float(layout.pieces[i].x) + widths[i],
                      float(layout.width - HelpPanel::Padding))
                << layout.pieces[i].text;
    }
    window->services.get<Timeline>().shown = window->services.get<Timeline>().plotShown = false;
}

// At the smallest window the wheel over the help scrolls it, as far as its
// last row and no further, and leaves the camera; beside it the wheel zooms.
TEST_F(HelpPanelTest, TheWheelOverAHelpTooLongScrollsItAndBesideItZooms) {
    window->resize(window->x(), window->y(), 400, 600);
    for (int i = 0; i < 10; ++i) Fl::check();
    press(FL_F + 1);
    ASSERT_TRUE(window->services.get<HelpPanel>().visible);
    window->makeViewCurrent();
    window->view->draw();
    const float distance = window->site.camera().distance;
    auto wheelAt = [&](int x, int y, int dy) {
        wheelView(x, y, dy);
        window->makeViewCurrent();
        window->view->draw();
    };
    const std::vector<GLubyte> top = backBufferPicture(window->view);
    wheelAt(40, 40, 1);
    HelpPanel::Layout layout;
    drawOverView(window->viewWidth(), window->viewHeight(), [&] {
        layout =
            window->services.get<HelpPanel>().layoutFor(window->viewWidth(), window->viewHeight());
    });
    EXPECT_EQ(window->services.get<HelpPanel>().scrolledRows,
              layout.firstRows[HelpPanel::WheelLines])
        << "one click: three lines of the help on, at a line's first row";
    EXPECT_NE(backBufferPicture(window->view), top) << "the scrolled help shows other rows";
    for (int i = 0; i < 200; ++i) {
        wheelAt(40, 40, 1);
        const int at = window->services.get<HelpPanel>().scrolledRows;
        EXPECT_TRUE(at == layout.rows - layout.shownRows ||
                    std::find(layout.firstRows.begin(), layout.firstRows.end(), at) !=
                        layout.firstRows.end())
            << "row " << at << " is no line's first";
    }
    EXPECT_EQ(window->services.get<HelpPanel>().scrolledRows, layout.rows - layout.shownRows)
        << "stops at the last row";
    EXPECT_EQ(window->site.camera().distance, distance);

    for (int i = 0; i < 300; ++i) wheelAt(40, 40, -1);
    EXPECT_EQ(window->services.get<HelpPanel>().scrolledRows, 0);
    EXPECT_EQ(backBufferPicture(window->view), top);

    // Below the help's box, at the view's bottom edge, the wheel zooms.
    wheelAt(40, window->viewHeight() - 3, 1);
    EXPECT_NE(window->site.camera().distance, distance);
    EXPECT_EQ(window->services.get<HelpPanel>().scrolledRows, 0);
    press(FL_F + 1);
}

// Wherever the help scrolls, the wheel brings every one of its rows into
// view on the way from the top to the end: no click jumps past a row.
TEST_F(HelpPanelTest, TheWheelBringsEveryRowOfAHelpTooLongIntoView) {
    struct Case {
        int width, height;
        bool strip, plot;
    } cases[] = {{400, 600, false, false},
                 {800, 600, false, false},
                 {800, 600, true, true},
                 {400, 600, true, true}};
    HelpPanel& help = window->services.get<HelpPanel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.strip ? " with the strip and the plot" : ""));
        window->resize(window->x(), window->y(), c.width, c.height);
        for (int i = 0; i < 10; ++i) Fl::check();
        window->services.get<Timeline>().shown = c.strip;
        window->services.get<Timeline>().plotShown = c.plot;
        help.visible = true;
        help.scrolledRows = 0;
        window->makeViewCurrent();
        window->view->draw();
        HelpPanel::Layout layout;
        drawOverView(window->viewWidth(), window->viewHeight(),
                     [&] { layout = help.layoutFor(window->viewWidth(), window->viewHeight()); });
        ASSERT_TRUE(layout.scrolls());
        EXPECT_GE(layout.fontSize, 10);

        std::vector<bool> seen(std::size_t(layout.rows), false);
        for (int click = 0; click < 200; ++click) {
            for (int row = help.scrolledRows;
                 row < std::min(layout.rows, help.scrolledRows + layout.shownRows); ++row)
                seen[std::size_t(row)] = true;
            Fl::e_x = 40;
            Fl::e_y = 40;
            Fl::e_dx = 0;
            Fl::e_dy = 1;
            Fl::e_state = 0;
            Fl::e_number = FL_MOUSEWHEEL;
            window->view->handle(FL_MOUSEWHEEL);
            window->makeViewCurrent();
            window->view->draw();
        }
        EXPECT_EQ(help.scrolledRows, layout.rows - layout.shownRows);
        for (const HelpPanel::Layout::Piece& piece : layout.pieces)
            EXPECT_TRUE(seen[std::size_t(piece.row)]) << "never shown: " << piece.text;
    }
    help.visible = false;
    window->services.get<Timeline>().shown = window->services.get<Timeline>().plotShown = false;
}
