#include "controls/HelpPanel.h"

#include "render/ViewOverlay.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>

const HelpPanel::Line HelpPanel::Lines[] = {
    {"Mouse (world view only)", ""},
    {"right-drag", "turn the world camera"},
    {"Alt+right-drag", "pan the world camera"},
    {"wheel", "zoom the world camera"},
    {"right double-click", "the untilted start view"},
    {"left-click a machine", "choose it"},
    {"Keys", ""},
    {"1 to 9", "choose the machine on that list line"},
    {"W, M, D", "world, machine and driver viewpoints"},
    {"R", "reset the world camera"},
    {"A / Delete", "Add Rock / Clear Rocks"},
    {"H", "the chosen machine back to its start pose"},
    {"Shift+H", "the whole site back to its start"},
    {"Ctrl+Z", "undo"},
    {"Ctrl+Shift+Z, Ctrl+Y", "redo"},
    {"Ctrl+S, Ctrl+Shift+S", "save the site, save it under a new name"},
    {"Ctrl+O", "open a site file"},
    {"F12, Print", "save a picture of the view"},
    {"J, Shift+J", "joint frames: chosen, every machine"},
    {"E, Shift+E", "reach envelopes: chosen, every machine"},
    {"K, Shift+K", "add a keyframe, remove every keyframe"},
    {"P, Shift+P", "play keyframes once, in a loop; pause"},
    {"F11", "full screen on and off"},
    {"F1, ?", "show or hide this help"},
    {"Escape", "hide this help; else close the window"},
    {"Focused slider", ""},
    {"Left, Right", "one step"},
    {"Page Up, Page Down", "ten steps"},
    {"Home, End", "minimum, maximum"},
    {"Enter", "type an exact value"},
};
const int HelpPanel::LineCount = int(sizeof Lines / sizeof Lines[0]);

namespace {

// The panel's look, in pixels of the view.
constexpr int Margin = 10;
constexpr int Padding = 8;
constexpr int LineHeight = 16;
constexpr int FontSize = 12;
constexpr int KeysWidth = 150;
constexpr int DoesWidth = 270;

}  // namespace

void HelpPanel::draw(int width, int height) const {
    drawOverView(width, height, [&] {
        // 1. A dark, half-transparent box at the top left.
        const int boxWidth = KeysWidth + DoesWidth + 2 * Padding;
        const int boxHeight = LineCount * LineHeight + 2 * Padding;
        const int left = Margin;
        const int top = height - Margin;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0, 0, 0, 0.7f);
        glRectf(float(left), float(top - boxHeight), float(left + boxWidth), float(top));

        // 2. The lines: headings in yellow, keys in white, what they do in grey.
        chooseOverlayFont(FL_HELVETICA, FontSize);
        for (int i = 0; i < LineCount; ++i) {
            const float baseline = float(top - Padding - (i + 1) * LineHeight + 4);
            const bool heading = Lines[i].does[0] == '\0';
            gl_color(heading ? FL_YELLOW : FL_WHITE);
            drawWords(Lines[i].keys, float(left + Padding), baseline);
            if (heading) continue;
            gl_color(fl_rgb_color(200, 200, 200));
            drawWords(Lines[i].does, float(left + Padding + KeysWidth), baseline);
        }
    });
}
