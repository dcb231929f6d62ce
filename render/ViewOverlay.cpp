#include "render/ViewOverlay.h"

#include "render/GlyphAtlas.h"

#include <FL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The font chooseOverlayFont chose last, whose atlas drawWords draws from.
int chosenFont = 0;
int chosenSize = 0;

}  // namespace

void drawOverView(int width, int height, const std::function<void()>& draw) {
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

    draw();

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

namespace {

// A colour's channel in the 8 bits GL keeps of it.
int toByte(float channel) {
    return int(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// The product of two channels of 8 bits, rounded to the nearest as GL's
// blending of 8-bit channels rounds it.
GLubyte productOf(int a, int b) {
    return GLubyte((a * b + 127) / 255);
}

}  // namespace

void fillSeeThroughBox(float x0, float y0, float x1, float y1, const float colour[3], float alpha) {
    const int a = toByte(alpha);
    glEnable(GL_BLEND);
    glBlendColor(0, 0, 0, alpha);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_CONSTANT_ALPHA);
    glColor4ub(productOf(toByte(colour[0]), a), productOf(toByte(colour[1]), a),
               productOf(toByte(colour[2]), a), productOf(a, a));
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
    glDisable(GL_BLEND);
}

void chooseOverlayFont(int font, int size) {
    chosenFont = font;
    chosenSize = size;
    gl_font(font, size);
    while (glGetError() != GL_NO_ERROR) {
    }
}

namespace {

// Whether the atlas has every glyph of every word of the text.
bool coversWords(const char* text) {
    for (; *text; ++text)
        if (*text != ' ' && !GlyphAtlas::covers(text, 1)) return false;
    return true;
}

// What drawing words over a view of the current viewport needs to know,
// the same for every text drawn there.
struct WordsPlace {
    WordsPlace() {
        // In GL's feedback or selection mode nothing is drawn to take glyphs
        // from: the toolkit's text goes to GL as it always did.
        GLint renderMode = GL_RENDER;
        glGetIntegerv(GL_RENDER_MODE, &renderMode);
        atlas = renderMode == GL_RENDER ? &GlyphAtlas::of(chosenFont, chosenSize) : nullptr;
        glGetIntegerv(GL_VIEWPORT, viewport);
        space = float(gl_width("n") / 2);
    }
    const GlyphAtlas* atlas;
    GLint viewport[4];
    float space;  // the gap a space leaves between two words
};

// drawWords for one text, its glyphs added to `together` when that is open.
float drawWordsAt(const WordsPlace& place, GlyphAtlas::Drawing* together, const char* text, float x,
                  float y) {
    const GlyphAtlas* atlas = place.atlas;
    // GL draws no bitmap from a raster position outside the view, so a word
    // that starts outside it is not drawn, as the toolkit's text would not be.
    const bool rowInside = y >= 0 && y <= float(place.viewport[3]);
    float at = x;
    while (*text) {
        const char* end = std::strchr(text, ' ');
        const int length = end ? int(end - text) : int(std::strlen(text));
        if (length > 0 && atlas && GlyphAtlas::covers(text, length)) {
            const bool inside = rowInside && at >= 0 && at <= float(place.viewport[2]);
            if (inside)
                at = together ? together->add(text, length, at, y)
                              : atlas->draw(text, length, at, y);
        } else if (length > 0) {
            // A character the atlas lacks: the toolkit draws the word.
            gl_draw(text, length, at, y);
            GLfloat raster[4];
            glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
            at = raster[0];
        }
        if (!end) break;
        at += place.space;
        text = end + 1;
    }
    return at;
}

}  // namespace

float drawWords(const char* text, float x, float y) {
    const WordsPlace place;
    // Text the atlas covers whole goes to GL in one draw.
    std::optional<GlyphAtlas::Drawing> together;
    if (place.atlas && coversWords(text)) together.emplace(*place.atlas);
    return drawWordsAt(place, together ? &*together : nullptr, text, x, y);
}

void drawWords(const std::vector<PlacedWords>& texts) {
    if (texts.empty()) return;
    const WordsPlace place;
    bool allCovered = place.atlas != nullptr;
    for (const PlacedWords& words : texts) allCovered = allCovered && coversWords(words.text);
    std::optional<GlyphAtlas::Drawing> together;
    if (allCovered) together.emplace(*place.atlas);
    for (const PlacedWords& words : texts) {
        // GL takes a colour between the glyphs' vertices as well.
        if (words.colour) glColor3fv(words.colour);
        drawWordsAt(place, together ? &*together : nullptr, words.text, words.x, words.y);
    }
}

float wordsWidth(const char* text) {
    const GlyphAtlas& atlas = GlyphAtlas::of(chosenFont, chosenSize);
    const float space = float(gl_width("n") / 2);
    float wide = 0;
    while (*text) {
        const char* end = std::strchr(text, ' ');
        const int length = end ? int(end - text) : int(std::strlen(text));
        wide += GlyphAtlas::covers(text, length) ? atlas.width(text, length)
                                                 : float(gl_width(text, length));
        if (!end) break;
        wide += space;
        text = end + 1;
    }
    return wide;
}
