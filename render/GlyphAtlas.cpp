#include "render/GlyphAtlas.h"

#include <GL/glx.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// GL places a bitmap at the floor of its raster position plus this much
// (Mesa's own allowance for a position a rounding below a whole pixel).
constexpr float RasterEpsilon = 0.0001f;

// A glyph's bits are lit where the white glyph drawn on black reads brighter
// than this.
constexpr unsigned char LitLevel = 127;

// The cells of the atlas texture per row.
constexpr int AtlasColumns = 16;

// Every atlas made, by context, font and size. They live until the program
// ends, as the toolkit's own glyph lists do.
using AtlasKey = std::tuple<GLXContext, int, int>;
std::map<AtlasKey, std::unique_ptr<GlyphAtlas>>& atlases() {
    static std::map<AtlasKey, std::unique_ptr<GlyphAtlas>> made;
    return made;
}

}  // namespace

const GlyphAtlas& GlyphAtlas::of(int font, int size) {
    // A context that is not GLX's (an offscreen one) has no GLX handle; it
    // is told apart by its texture name not being a texture there.
    std::unique_ptr<GlyphAtlas>& atlas = atlases()[AtlasKey{glXGetCurrentContext(), font, size}];
    if (!atlas || !glIsTexture(atlas->texture)) {
        atlas.reset(new GlyphAtlas());
        atlas->rasterise(font, size);
    }
    return *atlas;
}

bool GlyphAtlas::covers(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < FirstGlyph || c > LastGlyph) return false;
    }
    return true;
}

void GlyphAtlas::rasterise(int font, int size) {
    (void)font;  // chosen with gl_font by the caller; the key keeps it apart
    // Room around the origin for descenders, bearings and overhangs.
    originX = size / 2 + 2;
    originY = size / 2 + 2;
    float widest = 0;
    for (int c = FirstGlyph; c <= LastGlyph; ++c) {
        const char text[2] = {char(c), 0};
        widest = std::max(widest, float(gl_width(text)));
    }
    cellWidth = int(std::ceil(widest)) + 2 * originX;
    cellHeight = size + 2 * originY;
    columns = AtlasColumns;
    textureWidth = columns * cellWidth;
    textureHeight = (GlyphCount + columns - 1) / columns * cellHeight;
    std::vector<unsigned char> image(std::size_t(textureWidth) * textureHeight, 0);

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT |
                 GL_PIXEL_MODE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);

    // The glyphs are drawn in batches into the view's bottom-left corner,
    // as many cells as the view holds at once; the corner is put back after
    // each batch, so the frame being drawn is as it was.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int batchColumns = std::max(1, std::min(columns, viewport[2] / cellWidth));
    const int batchRows = std::max(1, viewport[3] / cellHeight);
    const int regionWidth = batchColumns * cellWidth, regionHeight = batchRows * cellHeight;
    std::vector<unsigned char> saved(std::size_t(regionWidth) * regionHeight * 4);
    std::vector<unsigned char> drawn(std::size_t(regionWidth) * regionHeight);

    for (int first = 0; first < GlyphCount; first += batchColumns * batchRows) {
        const int last = std::min(GlyphCount, first + batchColumns * batchRows);
        glReadPixels(0, 0, regionWidth, regionHeight, GL_RGBA, GL_UNSIGNED_BYTE, saved.data());
        glColor3f(0, 0, 0);
        glRecti(0, 0, regionWidth, regionHeight);
        glColor3f(1, 1, 1);
        for (int g = first; g < last; ++g) {
            const int slot = g - first;
            const int x = slot % batchColumns * cellWidth + originX;
            const int y = slot / batchColumns * cellHeight + originY;
            const char c = char(FirstGlyph + g);
            gl_draw(&c, 1, float(x), float(y));
            GLfloat raster[4];
            glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
            advance[g] = raster[0] - float(viewport[0] + x);
        }
        glReadPixels(0, 0, regionWidth, regionHeight, GL_RED, GL_UNSIGNED_BYTE, drawn.data());
        for (int g = first; g < last; ++g) {
            const int slot = g - first;
            const int fromX = slot % batchColumns * cellWidth;
            const int fromY = slot / batchColumns * cellHeight;
            const int toX = g % columns * cellWidth, toY = g / columns * cellHeight;
            LitBox box{cellWidth, cellHeight, 0, 0};
            for (int row = 0; row < cellHeight; ++row)
                for (int column = 0; column < cellWidth; ++column) {
                    const unsigned char level =
                        drawn[std::size_t(fromY + row) * regionWidth + fromX + column];
                    const bool on = level > LitLevel;
                    image[std::size_t(toY + row) * textureWidth + toX + column] = on ? 255 : 0;
                    if (!on) continue;
                    box.left = std::min(box.left, column);
                    box.bottom = std::min(box.bottom, row);
                    box.right = std::max(box.right, column + 1);
                    box.top = std::max(box.top, row + 1);
                }
            lit[g] = box.right > box.left ? box : LitBox{};
        }
        glRasterPos2i(0, 0);
        glDrawPixels(regionWidth, regionHeight, GL_RGBA, GL_UNSIGNED_BYTE, saved.data());
    }

    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, textureWidth, textureHeight, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, image.data());
    glPopClientAttrib();
    glPopAttrib();
}

GlyphAtlas::Drawing::Drawing(const GlyphAtlas& atlas) : atlas(atlas) {
    texture2D = glIsEnabled(GL_TEXTURE_2D);
    alphaTest = glIsEnabled(GL_ALPHA_TEST);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, atlas.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glBegin(GL_QUADS);
}

GlyphAtlas::Drawing::~Drawing() {
    glEnd();
    glAlphaFunc(GLenum(alphaFunc), alphaRef);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glBindTexture(GL_TEXTURE_2D, GLuint(binding));
    if (!alphaTest) glDisable(GL_ALPHA_TEST);
    if (!texture2D) glDisable(GL_TEXTURE_2D);
}

float GlyphAtlas::Drawing::add(const char* text, int length, float x, float y) {
    const float du = 1.0f / float(atlas.textureWidth), dv = 1.0f / float(atlas.textureHeight);
    const float bottom = std::floor(y + RasterEpsilon) - float(atlas.originY);
    float at = x;
    for (int i = 0; i < length; ++i) {
        const int g = static_cast<unsigned char>(text[i]) - FirstGlyph;
        const LitBox& box = atlas.lit[g];
        const float cellLeft = std::floor(at + RasterEpsilon) - float(atlas.originX);
        at += atlas.advance[g];
        if (box.right <= box.left) continue;
        const float u0 = float(g % atlas.columns * atlas.cellWidth + box.left) * du;
        const float v0 = float(g / atlas.columns * atlas.cellHeight + box.bottom) * dv;
        const float u1 = u0 + float(box.right - box.left) * du;
        const float v1 = v0 + float(box.top - box.bottom) * dv;
        const float left = cellLeft + float(box.left), right = cellLeft + float(box.right);
        const float low = bottom + float(box.bottom), top = bottom + float(box.top);
        glTexCoord2f(u0, v0);
        glVertex2f(left, low);
        glTexCoord2f(u1, v0);
        glVertex2f(right, low);
        glTexCoord2f(u1, v1);
        glVertex2f(right, top);
        glTexCoord2f(u0, v1);
        glVertex2f(left, top);
    }
    return at;
}

float GlyphAtlas::draw(const char* text, int length, float x, float y) const {
    Drawing drawing(*this);
    return drawing.add(text, length, x, y);
}

float GlyphAtlas::width(const char* text, int length) const {
    float wide = 0;
    for (int i = 0; i < length; ++i)
        wide += advance[static_cast<unsigned char>(text[i]) - FirstGlyph];
    return wide;
}
