#include "machines/Machine.h"
#include "machines/wheeled/TruckFrame.h"
#include "machines/wheeled/TruckWheel.h"

#include "support/GlTestContext.h"
#include "support/GlTrace.h"
#include "support/MachineChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(TruckWheel, IsSixtyGonDiscsAroundAClosedRingOfSixtyTyreStrips) {
    const WheelColour tyre{0.1, 0.2, 0.3}, hub{0.7, 0.8, 0.9};
    makeTestContextCurrent();
    const int depth = modelviewDepth();
    startGlTrace();
    drawTruckWheel(3, tyre, hub);
    const std::vector<GlCall> calls = stopGlTrace();
    EXPECT_EQ(modelviewDepth(), depth);
    EXPECT_EQ(callsNamed(calls, "glPushMatrix").size(), callsNamed(calls, "glPopMatrix").size());

    const std::vector<TracedPrimitive> prims = tracedPrimitives(calls);
    ASSERT_EQ(prims.size(), 2u + 60u + 2u);
    for (const TracedPrimitive& p : prims) EXPECT_EQ(p.mode, GLenum(GL_POLYGON));

    // Rim angle k is 6k degrees through DEG2RAD, in single precision; a point
    // at radius r lies at r times its float cosine and sine, and a tyre normal
    // is the float product of the length 3 and them.
    auto angle = [](int k) { return float(6 * k) * DEG2RAD; };
    auto rimCos = [&](int k) { return std::cos(angle(k % 60)); };
    auto rimSin = [&](int k) { return std::sin(angle(k % 60)); };

    // 1. Rim discs (tyre colour) and hub discs (hub colour): 60 points each,
    //    rising angle from (r, 0), facing away from the wheel's middle.
    struct Disc {
        int primitive;
        double radius, z;
        WheelColour colour;
    };
    const Disc discs[] = {
        {0, 1.2, 0.3, tyre}, {1, 1.2, -0.3, tyre}, {62, 0.5, 0.31, hub}, {63, 0.5, -0.31, hub}};
    for (const Disc& disc : discs) {
        SCOPED_TRACE(disc.primitive);
        const std::vector<TracedVertex>& v = prims[disc.primitive].vertices;
        ASSERT_EQ(v.size(), 60u);
        expectTracedVertex(v[0], disc.radius, 0, disc.z);
        for (int k = 0; k < 60; ++k) {
            EXPECT_NEAR(std::atan2(v[k].y, v[k].x), std::remainder(angle(k), 2 * M_PI), 1e-6);
            EXPECT_EQ(v[k].x, disc.radius * rimCos(k));
            EXPECT_EQ(v[k].y, disc.radius * rimSin(k));
            EXPECT_EQ(v[k].z, disc.z);
            EXPECT_EQ(v[k].nz, disc.z > 0 ? 3 : -3);
            EXPECT_EQ(v[k].r, disc.colour.r);
            EXPECT_EQ(v[k].b, disc.colour.b);
        }
    }

    // 2. Tyre strips: strip k runs from rim angle k (near edge, +0.3 then
    //    -0.3) to rim angle k + 1 (far edge, -0.3 then +0.3); each edge carries
    //    its own outward normal 3 long. The last strip ends on the first one's
    //    near edge, so the ring is closed.
    for (int k = 0; k < 60; ++k) {
        SCOPED_TRACE(k);
        const std::vector<TracedVertex>& v = prims[2 + k].vertices;
        const std::vector<TracedVertex>& next = prims[2 + (k + 1) % 60].vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_NEAR(std::atan2(v[0].y, v[0].x), std::remainder(angle(k), 2 * M_PI), 1e-6);
        EXPECT_EQ(v[0].z, 0.3);
        EXPECT_EQ(v[1].z, -0.3);
        EXPECT_EQ(v[2].z, -0.3);
        EXPECT_EQ(v[3].z, 0.3);
        EXPECT_EQ(v[1].x, v[0].x);
        EXPECT_EQ(v[1].y, v[0].y);
        EXPECT_EQ(v[2].x, next[0].x);
        EXPECT_EQ(v[2].y, next[0].y);
        EXPECT_EQ(v[3].x, next[0].x);
        EXPECT_EQ(v[3].y, next[0].y);
        EXPECT_EQ(v[0].x, 1.2 * rimCos(k));
        EXPECT_EQ(v[0].y, 1.2 * rimSin(k));
        EXPECT_EQ(v[0].nx, 3.0f * rimCos(k));
        EXPECT_EQ(v[0].ny, 3.0f * rimSin(k));
        EXPECT_EQ(v[2].nx, 3.0f * rimCos(k + 1));
        EXPECT_EQ(v[2].ny, 3.0f * rimSin(k + 1));
        EXPECT_EQ(v[0].g, tyre.g);
    }
}

TEST(TruckFrame, StandsTheModelAtItsPlaceScaledByFourAndTurnedByTheHeading) {
    // Model +X (forward) lands at world (cos h, 0, -sin h) * 4 from the truck
    // origin and model +Y at 4 above it.
    const double headings[] = {0, 90, 180, 270, 30};
    for (double heading : headings) {
        SCOPED_TRACE(heading);
        float normalLength = 0;
        int depthBefore = 0, depthAfter = 0;
        const std::vector<FeedbackPrimitive> prims = captureFeedback([&] {
            depthBefore = modelviewDepth();
            TruckFrame::draw(-7, 1, 5, float(heading), [&](float length) {
                normalLength = length;
                glBegin(GL_POINTS);
                glVertex3d(1, 0, 0);
                glVertex3d(0, 1, 0);
                glEnd();
            });
            depthAfter = modelviewDepth();
        });
        EXPECT_EQ(normalLength, 3);
        EXPECT_EQ(depthAfter, depthBefore);
        ASSERT_EQ(prims.size(), 2u);
        const double h = heading * M_PI / 180;
        EXPECT_NEAR(prims[0].vertices[0].x, -7 + 4 * std::cos(h), 1e-3);
        EXPECT_NEAR(prims[0].vertices[0].y, 1, 1e-3);
        EXPECT_NEAR(prims[0].vertices[0].z, 5 - 4 * std::sin(h), 1e-3);
        EXPECT_NEAR(prims[1].vertices[0].x, -7, 1e-3);
        EXPECT_NEAR(prims[1].vertices[0].y, 5, 1e-3);
        EXPECT_NEAR(prims[1].vertices[0].z, 5, 1e-3);
    }
}

TEST(TruckFrame, PlacesWheelsFrontToBackInThePlusZRowThenTheMinusZRow) {
    constexpr double AxleX[] = {2, -1, -3.5};
    int depthBefore = 0, depthAfter = 0;
    const std::vector<FeedbackPrimitive> prims = captureFeedback([&] {
        depthBefore = modelviewDepth();
        placeWheels(AxleX, [] {
            glBegin(GL_POINTS);
            glVertex3d(0, 0, 0);
            glEnd();
        });
        depthAfter = modelviewDepth();
    });
    EXPECT_EQ(depthAfter, depthBefore);
    const double expected[][3] = {{2, 1.5, 2.1},  {-1, 1.5, 2.1},  {-3.5, 1.5, 2.1},
                                  {2, 1.5, -2.1}, {-1, 1.5, -2.1}, {-3.5, 1.5, -2.1}};
    ASSERT_EQ(prims.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(prims[i].vertices[0].x, expected[i][0], 1e-3);
        EXPECT_NEAR(prims[i].vertices[0].y, expected[i][1], 1e-3);
        EXPECT_NEAR(prims[i].vertices[0].z, expected[i][2], 1e-3);
    }
}
