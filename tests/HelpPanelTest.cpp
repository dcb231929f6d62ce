// The help over the site view: hidden, the frame is the frame without it,
// call for call; shown, it draws its text and leaves GL as it found it.

#include "controls/HelpPanel.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "support/GlTrace.h"
#include "support/ShownSite.h"

#include <FL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HelpPanelTest : public ShownSiteTest {
protected:
    // The context is made current before the trace starts, so the trace holds only what draw()
    // itself calls.
    std::vector<GlCall> drawTraced() {
        window->view->make_current();
        startGlTrace();
        window->view->draw();
        return stopGlTrace();
    }
};

// Compares names and arguments in order; the length check comes first because the loop indexes
// both vectors by the size of the first.
bool sameCalls(const std::vector<GlCall>& a, const std::vector<GlCall>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].args != b[i].args) return false;
    return true;
}

// Every GL state the panel could touch, as numbers.
std::vector<GLfloat> glStateNow() {
    // The order of the entries is fixed, so two snapshots compare element by element: 15 enable
    // flags first, then the values below, which puts GL_MATRIX_MODE at index 15.
    std::vector<GLfloat> state;
    for (GLenum cap : {GL_LIGHTING, GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_DEPTH_TEST, GL_STENCIL_TEST,
                       GL_COLOR_MATERIAL, GL_BLEND, GL_TEXTURE_2D, GL_CULL_FACE, GL_ALPHA_TEST,
                       GL_SCISSOR_TEST, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_FOG})
        state.push_back(glIsEnabled(cap));
    // Each number is how many values GL writes for that name. The stack depths are here to catch a
    // push left without its pop.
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
        // Sixteen floats hold the largest entry, a matrix; glGetFloatv converts integer and
        // boolean state to float, and only the first count values are kept.
        GLfloat v[16] = {};
        glGetFloatv(name, v);
        state.insert(state.end(), v, v + count);
    }
    return state;
}

}  // namespace

TEST_F(HelpPanelTest, HiddenHelpLeavesTheFrameCallForCall) {
    // One window draws hidden, shown and hidden again, so the third frame also proves that showing
    // the help left nothing behind in later frames.
    const std::vector<GlCall> before = drawTraced();
    window->help.visible = true;
    const std::vector<GlCall> shown = drawTraced();
    window->help.visible = false;
    const std::vector<GlCall> hidden = drawTraced();

    EXPECT_TRUE(sameCalls(before, hidden));
    // This must stop the test on failure: the prefix taken below runs before.size() calls into
    // shown and would pass its end if shown were shorter.
    ASSERT_GT(shown.size(), before.size()) << "shown, the help draws";
    EXPECT_TRUE(sameCalls(
        before, std::vector<GlCall>(shown.begin(), shown.begin() + std::ptrdiff_t(before.size()))))
        << "the help draws after the whole site";
}

TEST_F(HelpPanelTest, ShownHelpDrawsItsTextAndPutsBackEveryGlStateItTouched) {
    window->view->make_current();
    window->view->draw();
    const std::vector<GLubyte> site = backBufferPicture(window->view);
    const std::vector<GLfloat> state = glStateNow();
    // Read after glStateNow(), so an error from the site's drawing or from the state queries is
    // reported here and not blamed on the help.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "before the help";

    // Drawn directly and not through the view, so the panel's own calls are all that lies between
    // the two snapshots.
    window->help.draw(window->view->w(), window->view->h());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(glStateNow(), state);

    // The panel darkens the top left and its text stands out of it.
    const std::vector<GLubyte> withHelp = backBufferPicture(window->view);
    const int w = window->view->w(), h = window->view->h();
    int changed = 0, bright = 0;
    // Rows count from the bottom, so the top of the view is at high y. The square is 280 by 280
    // pixels, 20 in from the left and top, and needs a view at least 300 pixels each way.
    for (int y = h - 300; y < h - 20; ++y)
        for (int x = 20; x < 300; ++x) {
            // Three bytes a pixel with no row padding: in a view 600 wide, x 20 and y 200 give
            // (200 * 600 + 20) * 3 = 360060.
            const std::size_t at = std::size_t((y * w + x) * 3);
            if (withHelp[at] != site[at] || withHelp[at + 2] != site[at + 2]) ++changed;
            if (withHelp[at] > 180 && withHelp[at + 1] > 180) ++bright;
        }
    // More than half of the square's 78400 pixels, 39200, must differ from the site's picture in
    // the first or third channel.
    EXPECT_GT(changed, 280 * 280 / 2);
    EXPECT_GT(bright, 200) << "the help's text";
}

// The help names the mouse, the keys and the slider keys.
TEST(HelpPanel, ListsTheMouseTheKeysAndTheSliderKeys) {
    MoundryWindow window(50, 50);
    std::string all;
    // The newline keeps a name from being found across the end of one help line and the start of
    // the next.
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

namespace {

// Whether the keys of a help line ("K, Shift+K", "A / Delete", "1 to 9")
// name this key.
bool namesKey(const std::string& keys, const std::string& name) {
    std::size_t from = 0;
    while (from <= keys.size()) {
        std::size_t end = keys.find(", ", from);
        // The nearer separator ends the item. A missing one is npos, the largest value, so it
        // loses to one that was found: "A / Delete" has no comma and is cut at the slash, position
        // 1.
        const std::size_t slash = keys.find(" / ", from);
        if (slash < end) end = slash;
        const std::string item = keys.substr(from, end - from);
        // The whole item must match, so "Shift+K" does not count as naming "K".
        if (item == name) return true;
        // A range of single characters, "1 to 9".
        if (item.size() == 6 && item.substr(1, 4) == " to " && name.size() == 1 &&
            name[0] >= item[0] && name[0] <= item[5])
            return true;
        if (end == std::string::npos) break;
        // Steps over the separator, three characters for " / " and two for ", ". In "A / Delete"
        // the next item starts at 1 + 3 = 4.
        from = end + (end == slash ? 3 : 2);
    }
    return false;
}

}  // namespace

// Every key the program binds is shown in the help, on a line that names it.
TEST(HelpPanel, EveryBindingIsOnALineOfTheHelpThatNamesItsKey) {
    MoundryWindow window(50, 50);
    const std::vector<HelpPanel::Line> lines = HelpPanel::linesOf(window.shortcuts);
    // Without a lower bound, an empty or nearly empty binding list would let the loop below pass
    // while checking almost nothing.
    ASSERT_GT(window.shortcuts.bindings().size(), 40u);
    for (const ShortcutKeys::Binding& binding : window.shortcuts.bindings()) {
        const std::string name =
            ShortcutKeys::keyName(binding.key, binding.modifiers, binding.text);
        bool shown = false;
        // Keys and description must both agree, so a line with the same keys but another action
        // does not count.
        for (const HelpPanel::Line& line : lines)
            shown = shown || (std::string(line.keys) == binding.help.keys &&
                              std::string(line.does) == binding.help.does);
        EXPECT_TRUE(shown) << name << " is not in the help";
        // A line can be in the help and still name the wrong key, so the binding's own help text
        // is checked against the name built from its key, modifiers and typed text.
        EXPECT_TRUE(namesKey(binding.help.keys, name))
            << "the help line \"" << binding.help.keys << "\" does not name " << name;
    }
}
