// Text over the view drawn from the glyph atlas: the same pixels the
// toolkit's own per-character bitmaps give, and the frame it was made in left
// as it was.

#include "render/GlyphAtlas.h"
#include "render/ViewOverlay.h"
#include "support/GlTestContext.h"

#include <FL/Enumerations.H>
#include <FL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Width = 625, Height = 590;

std::vector<unsigned char> readPicture() {
    std::vector<unsigned char> pixels(std::size_t(Width) * Height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// A frame of stripes, so a corner that is not put back shows.
void drawStripes() {
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawOverView(Width, Height, [] {
        for (int x = 0; x < Width; x += 8) {
            glColor3f(float(x % 3) / 2, float(x % 5) / 4, 0.5f);
            glRecti(x, 0, x + 4, Height);
        }
    });
}

// The toolkit's text as the view drew it before the atlas: each word from
// the raster position the last one left, half an "n" on.
void drawWordsWithToolkit(const char* text, float x, float y) {
    const float space = float(gl_width("n") / 2);
    float at = x;
    while (*text) {
        const char* end = std::strchr(text, ' ');
        const int length = end ? int(end - text) : int(std::strlen(text));
        if (length > 0) {
            gl_draw(text, length, at, y);
            GLfloat raster[4];
            glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
            at = raster[0];
        }
        if (!end) break;
        at += space;
        text = end + 1;
    }
}

// Draws the text both ways over the same frame and counts the pixels that
// differ.
int pixelsDiffering(int font, int size, const char* text, float x, float y) {
    drawStripes();
    drawOverView(Width, Height, [&] {
        glColor3f(1, 0.55f, 0);
        chooseOverlayFont(font, size);
        drawWordsWithToolkit(text, x, y);
    });
    const std::vector<unsigned char> toolkit = readPicture();
    drawStripes();
    drawOverView(Width, Height, [&] {
        glColor3f(1, 0.55f, 0);
        chooseOverlayFont(font, size);
        drawWords(text, x, y);
    });
    const std::vector<unsigned char> atlas = readPicture();
    int differing = 0;
    for (std::size_t i = 0; i < toolkit.size(); i += 4)
        if (std::memcmp(&toolkit[i], &atlas[i], 3) != 0) ++differing;
    return differing;
}

struct TextCase {
    int font, size;
    const char* text;
    float x, y;
};

// The fonts and sizes the view writes in (the notice, the help, the reach
// labels), at whole and fractional positions.
const TextCase Cases[] = {
    {FL_HELVETICA, 14, "saved quarry.json", 8, 7},
    {FL_HELVETICA, 12, "Ctrl+Shift+Z, Ctrl+Y", 18, 300},
    {FL_HELVETICA, 12, "the chosen machine back to its start pose", 168, 284.5f},
    {FL_HELVETICA_BOLD, 14, "reach 89.2", 401.37f, 122.81f},
    {FL_HELVETICA, 13, "reach 120.0 clash 12.41", 20.5f, 300.25f},
};

TEST(GlyphAtlasTest, TextLooksAsTheToolkitDrawsIt) {
    makeTestContextCurrent();
    for (const TextCase& c : Cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pixelsDiffering(c.font, c.size, c.text, c.x, c.y), 0);
    }
}

// Every printable glyph, alone at a fractional position, in each font. (In
// a long run of one colour, GL's own bitmaps on this Mesa sometimes land a
// pixel off where their raster position says, as its bitmaps are batched;
// the atlas puts each glyph where the raster position says.)
TEST(GlyphAtlasTest, EveryGlyphLooksAsTheToolkitDrawsIt) {
    makeTestContextCurrent();
    for (const auto& [font, size] : {std::pair{FL_HELVETICA, 12}, std::pair{FL_HELVETICA, 14},
                                     std::pair{FL_HELVETICA_BOLD, 14}})
        for (int c = GlyphAtlas::FirstGlyph + 1; c <= GlyphAtlas::LastGlyph; ++c) {
            const char text[2] = {char(c), 0};
            SCOPED_TRACE(text);
            EXPECT_EQ(pixelsDiffering(font, size, text, 300.6f, 200.3f), 0);
        }
}

TEST(GlyphAtlasTest, MakingTheAtlasLeavesTheFrameAsItWas) {
    makeTestContextCurrent();
    drawStripes();
    const std::vector<unsigned char> before = readPicture();
    drawOverView(Width, Height, [] {
        chooseOverlayFont(FL_TIMES, 17);  // a font no other case has made
        drawWords("", 0, 0);
    });
    EXPECT_TRUE(readPicture() == before);
}

}  // namespace

// Text leaves the texturing and alpha test it found, whatever they were:
// what the caller draws after the words is not textured by the atlas.
TEST(GlyphAtlasTest, TextLeavesTheTextureStateAsItWas) {
    makeTestContextCurrent();
    GLuint ownTexture = 0;
    glGenTextures(1, &ownTexture);
    struct Found {
        GLboolean texture2D, alphaTest;
        GLint binding, envMode, alphaFunc;
        GLfloat alphaRef;
    };
    auto read = [] {
        Found f{};
        f.texture2D = glIsEnabled(GL_TEXTURE_2D);
        f.alphaTest = glIsEnabled(GL_ALPHA_TEST);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &f.binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &f.envMode);
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &f.alphaFunc);
        glGetFloatv(GL_ALPHA_TEST_REF, &f.alphaRef);
        return f;
    };
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        drawOverView(Width, Height, [&] {
            chooseOverlayFont(FL_HELVETICA_BOLD, 14);
            drawWords("made", 10, 10);  // the atlas exists before the state is set
            glBindTexture(GL_TEXTURE_2D, ownTexture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glAlphaFunc(GL_LESS, 0.25f);
            if (enabled) {
                glEnable(GL_TEXTURE_2D);
                glEnable(GL_ALPHA_TEST);
            }
            const Found before = read();
            drawWords("reach 89.2", 100.5f, 200.25f);
            const Found after = read();
            EXPECT_EQ(after.texture2D, before.texture2D);
            EXPECT_EQ(after.alphaTest, before.alphaTest);
            EXPECT_EQ(after.binding, GLint(ownTexture));
            EXPECT_EQ(after.envMode, GL_REPLACE);
            EXPECT_EQ(after.alphaFunc, GL_LESS);
            EXPECT_FLOAT_EQ(after.alphaRef, 0.25f);
        });
    }
    glDeleteTextures(1, &ownTexture);
}
