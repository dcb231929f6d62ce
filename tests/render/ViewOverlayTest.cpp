#include "render/ViewOverlay.h"

#include "support/GlTestContext.h"

#include <FL/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace {

constexpr int Width = 625, Height = 590;

// A picture of every shade in every channel, different from pixel to pixel,
// for a box to be blended over.
std::vector<unsigned char> shadedPicture() {
    std::vector<unsigned char> pixels(std::size_t(Width) * Height * 4);
    unsigned seed = 12345;
    for (unsigned char& channel : pixels) {
        seed = seed * 1103515245u + 12345u;
        channel = (unsigned char)((seed >> 16) & 0xff);
    }
    return pixels;
}

// The view's pixels after `drawBox` over the shaded picture.
std::vector<unsigned char> drawnOver(const std::vector<unsigned char>& picture,
                                     const std::function<void()>& drawBox) {
    std::vector<unsigned char> pixels(picture.size());
    drawOverView(Width, Height, [&] {
        glRasterPos2i(0, 0);
        glDrawPixels(Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        drawBox();
        glFinish();
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });
    return pixels;
}

}  // namespace

// A see-through box gives, pixel for pixel, what its colour at its alpha
// gives blended by the source's alpha: the timeline's bands and the panels'
// dark boxes, over a picture of every shade.
TEST(ViewOverlay, ASeeThroughBoxGivesThePixelsOfAlphaBlending) {
    makeTestContextCurrent();
    const std::vector<unsigned char> picture = shadedPicture();
    struct Case {
        float colour[3];
        float alpha;
    };
    const Case cases[] = {
        {{0.05f, 0.05f, 0.1f}, 0.75f},
        {{0.05f, 0.05f, 0.1f}, 0.7f},
        {{0, 0, 0}, 0.7f},
        {{1, 1, 1}, 0.18f},
        {{0.3f, 0.6f, 0.9f}, 0.5f},
        {{1, 0.25f, 0.2f}, 1},
        {{0.8f, 0.8f, 0.85f}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> blended = drawnOver(picture, [&] {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4f(c.colour[0], c.colour[1], c.colour[2], c.alpha);
            glRectf(10, 20, 600, 170);
            glDisable(GL_BLEND);
        });
        GLboolean blendLeftOn = GL_TRUE;
        const std::vector<unsigned char> seeThrough = drawnOver(picture, [&] {
            fillSeeThroughBox(10, 20, 600, 170, c.colour, c.alpha);
            blendLeftOn = glIsEnabled(GL_BLEND);
        });
        std::size_t differ = 0;
        for (std::size_t i = 0; i < blended.size(); ++i) differ += blended[i] != seeThrough[i];
        EXPECT_EQ(differ, 0u) << "colour " << c.colour[0] << " " << c.colour[1] << " "
                              << c.colour[2] << ", alpha " << c.alpha;
        EXPECT_FALSE(blendLeftOn);
        EXPECT_EQ(blended != picture, c.alpha > 0) << "alpha " << c.alpha;
    }
}
