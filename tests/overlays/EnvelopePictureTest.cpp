// The reach envelopes drawn with as few points as the view needs look as
// they do with a point at every whole degree: within a pixel, at the start
// view and zoomed in on the machine.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/Machine.h"
#include "overlays/OverlayDrawing.h"
#include "overlays/ReachEnvelope.h"
#include "overlays/SiteOverlays.h"
#include "support/ShownSite.h"

#include <FL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class EnvelopePictureTest : public ShownSiteTest {
protected:
    // Every machine's envelope alone over a black view, under the world
    // camera as it stands, its outlines within `tolerancePixels`.
    std::vector<unsigned char> envelopes(float tolerancePixels) {
        SiteDisplay* view = window->view;
        view->make_current();
        glViewport(0, 0, view->w(), view->h());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view->camera.setProjection(true);
        for (Machine* machine : window->site.machines())
            if (const ReachEnvelope* envelope = overlays.envelopeOf(*machine))
                drawReachEnvelope(*envelope, machine->parameters[0], machine->parameters[1],
                                  machine->parameters[2], tolerancePixels);
        std::vector<unsigned char> rgb(std::size_t(view->w()) * view->h() * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, view->w(), view->h(), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    // The lit pixels of `picture` that have no lit pixel in `other` at the
    // same place or one pixel beside, above or below.
    int litWithoutMatchNearby(const std::vector<unsigned char>& picture,
                              const std::vector<unsigned char>& other) const {
        const int w = window->viewWidth(), h = window->viewHeight();
        auto lit = [&](const std::vector<unsigned char>& p, int x, int y) {
            if (x < 0 || y < 0 || x >= w || y >= h) return false;
            const unsigned char* c = &p[(std::size_t(y) * w + x) * 3];
            return c[0] > 0 || c[1] > 0 || c[2] > 0;
        };
        int unmatched = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (lit(picture, x, y) && !lit(other, x, y) && !lit(other, x - 1, y) &&
                    !lit(other, x + 1, y) && !lit(other, x, y - 1) && !lit(other, x, y + 1))
                    ++unmatched;
        return unmatched;
    }

    SiteOverlays overlays;
};

TEST_F(EnvelopePictureTest, FewerPointsLookTheSameWithinAPixel) {
    for (float distance : {0.0f, -150.0f}) {  // the start view, then zoomed in
        SCOPED_TRACE(distance);
        window->site.camera().distance += distance;
        const std::vector<unsigned char> every = envelopes(0);
        const std::vector<unsigned char> lean = envelopes(EnvelopeTolerancePixels);
        EXPECT_EQ(litWithoutMatchNearby(every, lean), 0);
        EXPECT_EQ(litWithoutMatchNearby(lean, every), 0);
    }
}

}  // namespace

// Each block of a line takes the stride its own place in the view needs: at
// the start view the crane's outer ring keeps every point where it passes
// nearest the eye and leaves points out where it lies farther off; a
// thousand times closer in, and with no tolerance, every block keeps every
// point.
TEST_F(EnvelopePictureTest, EachBlockKeepsThePointsItsPlaceNeeds) {
    Machine* crane = window->site.machines()[3];
    const ReachEnvelope* envelope = overlays.envelopeOf(*crane);
    ASSERT_NE(envelope, nullptr);
    window->makeViewCurrent();
    window->site.camera().setProjection(true);
    glTranslatef(crane->parameters[0], 0, crane->parameters[1]);
    glRotatef(crane->parameters[2], 0, 1, 0);
    GLdouble m[16], p[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetIntegerv(GL_VIEWPORT, viewport);
    int fewest = ReachEnvelope::MostStride, most = 1;
    for (std::size_t b = 0; b < envelope->blocks[0].size(); ++b) {
        const ReachEnvelope::Block& block = envelope->blocks[0][b];
        const float scale =
            envelopePixelsPerUnit(block.centre.x, block.centre.z, block.reach, m, p, viewport);
        const int stride = envelope->blockStrideWithin(0, b, EnvelopeTolerancePixels / scale);
        fewest = std::min(fewest, stride);
        most = std::max(most, stride);
        EXPECT_LE(block.deviation[std::size_t(stride)] * scale, EnvelopeTolerancePixels);
        EXPECT_EQ(envelope->blockStrideWithin(0, b, EnvelopeTolerancePixels / (scale * 1000)), 1);
        EXPECT_EQ(envelope->blockStrideWithin(0, b, 0), 1);
    }
    EXPECT_EQ(fewest, 1);
    EXPECT_GE(most, 2);
}
