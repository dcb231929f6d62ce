#include "controls/HelpPanel.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>

#include <cstring>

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

// Draws the text word by word from (x, y): the toolkit's GL font draws a
// space as nothing, so each word starts where GL's raster position was left
// by the last one (the GL font's own advance), a space's width on.
void drawWords(const char* text, int x, int y) {
    const float space = float(FontSize) / 3;
    float at = float(x);
    while (*text) {
        const char* end = std::strchr(text, ' ');
        const int length = end ? int(end - text) : int(std::strlen(text));
        if (length > 0) {
            gl_draw(text, length, at, float(y));
            GLfloat raster[4];
            glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
            at = raster[0];
        }
        if (!end) break;
        at += space;
        text = end + 1;
    }
}

}  // namespace

void HelpPanel::draw(int width, int height) const {
    // 1. Save every state this routine changes, and draw in pixels from the
    // view's bottom-left corner, over the site, unlit and untested.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // 2. A dark, half-transparent box at the top left.
    const int boxWidth = KeysWidth + DoesWidth + 2 * Padding;
    const int boxHeight = LineCount * LineHeight + 2 * Padding;
    const int left = Margin;
    const int top = height - Margin;
    glColor4f(0, 0, 0, 0.7f);
    glRectf(float(left), float(top - boxHeight), float(left + boxWidth), float(top));

    // 3. The lines: headings in yellow, keys in white, what they do in grey.
    gl_font(FL_HELVETICA, FontSize);
    // Making the font's glyph lists, the toolkit leaves GL's error flag at
    // out-of-memory for glyphs the X font lacks, though the text draws: the
    // flag is cleared so it does not seem to come from the site's drawing.
    while (glGetError() != GL_NO_ERROR) {
    }
    for (int i = 0; i < LineCount; ++i) {
        const int baseline = top - Padding - (i + 1) * LineHeight + 4;
        const bool heading = Lines[i].does[0] == '\0';
        gl_color(heading ? FL_YELLOW : FL_WHITE);
        drawWords(Lines[i].keys, left + Padding, baseline);
        if (heading) continue;
        gl_color(fl_rgb_color(200, 200, 200));
        drawWords(Lines[i].does, left + Padding + KeysWidth, baseline);
    }

    // 4. Put everything back.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}
