/*
 * Runs one drawCube call under both a GL call trace and feedback capture, expecting twelve
 * feedback primitives but a single traced GL_QUADS primitive of 24 vertices, four to a quad.
 */
#include "render/DrawingUtilities.h"

#include "support/GlTestContext.h"
#include "support/GlTrace.h"

#include <gtest/gtest.h>

TEST(Probe, TraceAndFeedback) {
    makeTestContextCurrent();
    startGlTrace();
    auto prims = captureFeedback([] { drawCube(1, 2, 3, 2, 90); });
    auto calls = stopGlTrace();
    EXPECT_EQ(prims.size(), 12u);
    auto traced = tracedPrimitives(calls);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].mode, GLenum(GL_QUADS));
    EXPECT_EQ(traced[0].vertices.size(), 24u);
    EXPECT_EQ(traced[0].vertices[0].r, 0.5);
}
