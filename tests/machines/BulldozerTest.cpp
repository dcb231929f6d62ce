#include "machines/tracked/Bulldozer.h"

#include "support/DrawCapture.h"
#include "support/GlTestContext.h"
#include "support/GlTrace.h"
#include "support/MachineChecks.h"
#include "support/ViewChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double Pi = std::acos(-1.0);

// Issued primitives in drawing order: body faces, track faces, then the
// blade assembly (two push-arm plates and the blade's six faces).
constexpr std::size_t BodyFaces = 6, TrackFaces = 2 + 18 + 2, AssemblyFaces = 2 + 6;
constexpr std::size_t FirstTrackFace = BodyFaces, FirstAssemblyFace = BodyFaces + TrackFaces;
constexpr std::size_t AllFaces = FirstAssemblyFace + AssemblyFaces;

struct Pose {
    float x, z, heading, blade;
};

DrawCapture drawnAt(const Pose& pose) {
    Bulldozer dozer("Bulldozer", pose.x, pose.z, pose.heading, pose.blade);
    return captureDraw([&] { dozer.draw(); });
}

}  // namespace

TEST(Bulldozer, KeepsConstructorValuesInIndexOrderWithBladeLabelAndRange) {
    // The site's start pose: the blade at 0 lies below the slider's minimum
    // and is kept as given.
    Bulldozer dozer("Bulldozer", 10, -70, 90, 0);
    EXPECT_EQ(dozer.name, "Bulldozer");
    EXPECT_EQ(dozer.parameters, (std::vector<float>{10, -70, 90, 0}));
    EXPECT_EQ(dozer.parameterNames, (std::vector<std::string>{"X", "Z", "Orientation", "Blade"}));
    ASSERT_EQ(dozer.parameterRanges.size(), 4u);
    EXPECT_EQ(dozer.parameterRanges[2], std::make_pair(0.0f, 360.0f));
    EXPECT_EQ(dozer.parameterRanges[3], std::make_pair(1.0f, 90.0f));
}

TEST(Bulldozer, DropsRocksAtTheBladeFaceAtPivotHeight) {
    struct Case {
        const char* what;
        Pose pose;
        float x, y, z;
    };
    // Worked by hand with DEG2RAD = 0.01745: cos(90 * 0.01745) is 0.000296,
    // which pulls the start pose's x off 10.
    const Case cases[] = {
        {"start pose", {10, -70, 90, 0}, 9.99289f, 6.0f, -46.0f},
        {"heading 0 points the blade to -X", {0, 0, 0, 0}, -24.0f, 6.0f, 0.0f},
        {"lift 1", {0, 0, 0, 1}, -23.99543f, 6.49730f, 0.0f},
        {"lift 90 stands the arms up, the point 1.5 below the face",
         {0, 0, 0, 90},
         5.99111f,
         34.5f,
         0.0f},
        {"heading 180 points the blade to +X", {5, 5, 180, 0}, 29.0f, 6.0f, 5.01422f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bulldozer dozer("Bulldozer", c.pose.x, c.pose.z, c.pose.heading, c.pose.blade);
        expectToolAt(dozer, c.x, c.y, c.z, 2e-4);
    }
}

TEST(Bulldozer, RestingModelSpansFortyTwoByTwentyFourByThirtyTwoWorldUnits) {
    struct Case {
        const char* what;
        Pose pose;
        Bounds expected;
    };
    // Model X -0.8..0.6, Y 0..0.8, Z -0.53..0.53, times 30; heading 90 turns
    // model -X (the blade end) to world +Z.
    const Case cases[] = {
        {"at the origin, heading 0", {0, 0, 0, 0}, {{-24, 0, -15.9f}, {18, 24, 15.9f}}},
        {"start pose", {10, -70, 90, 0}, {{-5.9f, 0, -88}, {25.9f, 24, -46}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bounds b = receivedBounds(drawnAt(c.pose), 0, AllFaces);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(b.low[a], c.expected.low[a], 1e-3) << "axis " << a;
            EXPECT_NEAR(b.high[a], c.expected.high[a], 1e-3) << "axis " << a;
        }
    }
}

TEST(Bulldozer, BladeLiftTurnsOnlyPlatesAndBladeAboutThePivot) {
    // The pivot line runs through model (0.2, 0.2), world (6, 6) at the
    // origin with heading 0; a lift of L turns the assembly by -L about Z.
    const DrawCapture rest = drawnAt({0, 0, 0, 0});
    ASSERT_EQ(rest.issued.size(), AllFaces);
    // At rest every member lies where its outlines put it, times 30: the
    // blade's cutting edge on the ground.
    const std::size_t members[] = {0, FirstTrackFace, FirstAssemblyFace, AllFaces};
    for (int m = 0; m < 3; ++m) {
        const Bounds issued = issuedBounds(rest, members[m], members[m + 1]);
        const Bounds received = receivedBounds(rest, members[m], members[m + 1]);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(received.low[a], 30 * issued.low[a], 1e-3)
                << "member " << m << " axis " << a;
            EXPECT_NEAR(received.high[a], 30 * issued.high[a], 1e-3)
                << "member " << m << " axis " << a;
        }
    }
    EXPECT_NEAR(receivedBounds(rest, FirstAssemblyFace, AllFaces).low[1], 0, 1e-3);

    for (float lift : {1.0f, 30.0f, 90.0f}) {
        SCOPED_TRACE(lift);
        const DrawCapture lifted = drawnAt({0, 0, 0, lift});
        ASSERT_EQ(lifted.received.size(), rest.received.size());
        const std::size_t firstMoved = rest.firstReceived[FirstAssemblyFace];
        const double a = -lift * Pi / 180, c = std::cos(a), s = std::sin(a);
        for (std::size_t i = 0; i < rest.received.size(); ++i) {
            const FeedbackVertex& from = rest.received[i];
            const FeedbackVertex& to = lifted.received[i];
            double x = from.x, y = from.y;
            if (i >= firstMoved) {
                x = 6 + c * (from.x - 6) - s * (from.y - 6);
                y = 6 + s * (from.x - 6) + c * (from.y - 6);
            }
            ASSERT_NEAR(to.x, x, 2e-3) << "vertex " << i;
            ASSERT_NEAR(to.y, y, 2e-3) << "vertex " << i;
            ASSERT_NEAR(to.z, from.z, 2e-3) << "vertex " << i;
        }
    }
    // Upright arms lift the cutting edge from the ground to model (0, 1.2).
    EXPECT_NEAR(receivedBounds(drawnAt({0, 0, 0, 90}), 0, AllFaces).high[1], 36, 1e-3);
}

TEST(Bulldozer, BodyAndBladeAreYellowTracksDarkGreyAllByGlColor3d) {
    const DrawCapture drawn = drawnAt({0, 0, 0, 20});
    ASSERT_EQ(drawn.issued.size(), AllFaces);
    for (std::size_t i = 0; i < AllFaces; ++i) {
        const bool track = i >= FirstTrackFace && i < FirstAssemblyFace;
        const double expected[3] = {track ? 0.2 : 1.0, track ? 0.2 : 1.0, track ? 0.2 : 0.0};
        for (const TracedVertex& v : drawn.issued[i].vertices) {
            ASSERT_EQ(v.r, expected[0]) << "face " << i;
            ASSERT_EQ(v.g, expected[1]) << "face " << i;
            ASSERT_EQ(v.b, expected[2]) << "face " << i;
        }
    }
    EXPECT_TRUE(callsNamed(drawn.calls, "glColor3f").empty());
}

TEST(Bulldozer, BodyLeavesWindscreenUndersideAndTopOfCabRearOpen) {
    // Each face as issued, with its 20-long normal; the hood front and the
    // cab rear face into the body.
    struct Face {
        double normal[3];
        std::vector<std::vector<double>> vertices;
    };
    const double bx[] = {0, 0.15, 0.4, 0.45, -0.45, -0.4}, by[] = {0.6, 0.8, 0.75, 0.3, 0.2, 0.5};
    auto cap = [&](double z) {
        std::vector<std::vector<double>> points;
        for (int i = 0; i < 6; ++i) points.push_back({bx[i], by[i], z});
        return points;
    };
    const Face faces[] = {
        {{0, 0, 20}, cap(0.3)},
        {{0, 0, -20}, cap(-0.3)},
        {{20, 0, 0}, {{-0.45, 0.2, -0.3}, {-0.45, 0.2, 0.3}, {-0.4, 0.5, 0.3}, {-0.4, 0.5, -0.3}}},
        {{0, 20, 0}, {{-0.4, 0.5, -0.3}, {-0.4, 0.5, 0.3}, {0, 0.6, 0.3}, {0, 0.6, -0.3}}},
        {{0, 20, 0}, {{0.15, 0.8, 0.3}, {0.15, 0.8, -0.3}, {0.4, 0.75, -0.3}, {0.4, 0.75, 0.3}}},
        {{-20, 0, 0}, {{0.4, 0.6, 0.3}, {0.4, 0.6, -0.3}, {0.45, 0.3, -0.3}, {0.45, 0.3, 0.3}}},
    };
    const DrawCapture drawn = drawnAt({0, 0, 0, 0});
    ASSERT_GE(drawn.issued.size(), BodyFaces);
    for (std::size_t f = 0; f < BodyFaces; ++f) {
        SCOPED_TRACE(f);
        const TracedPrimitive& issued = drawn.issued[f];
        EXPECT_EQ(issued.mode, GLenum(GL_POLYGON));
        ASSERT_EQ(issued.vertices.size(), faces[f].vertices.size());
        for (std::size_t i = 0; i < issued.vertices.size(); ++i) {
            const TracedVertex& v = issued.vertices[i];
            EXPECT_EQ(std::vector<double>({v.x, v.y, v.z}), faces[f].vertices[i]) << "vertex " << i;
            EXPECT_EQ(std::vector<double>({v.nx, v.ny, v.nz}),
                      std::vector<double>(faces[f].normal, faces[f].normal + 3));
        }
    }
}

TEST(Bulldozer, TracksBeltEveryEdgeUpwardAndBladeClosesItsEndFaces) {
    const DrawCapture drawn = drawnAt({0, 0, 0, 0});
    ASSERT_EQ(drawn.issued.size(), AllFaces);
    auto normalOf = [&](std::size_t face) {
        const TracedVertex& v = drawn.issued[face].vertices.at(0);
        return std::vector<double>{v.nx, v.ny, v.nz};
    };
    auto zOf = [&](std::size_t face, std::size_t vertex) {
        return drawn.issued[face].vertices.at(vertex).z;
    };

    // Tracks: right outer and inner faces, nine belt edges right then left
    // (the last from T8 back to T0), left outer and inner faces.
    const std::size_t t = FirstTrackFace;
    const double trackFaceZ[] = {0.5, 0.3}, leftFaceZ[] = {-0.5, -0.3};
    const double trackFaceNormal[] = {20, -20}, leftFaceNormal[] = {-20, 20};
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(drawn.issued[t + k].vertices.size(), 9u);
        EXPECT_EQ(zOf(t + k, 0), trackFaceZ[k]);
        EXPECT_EQ(normalOf(t + k), (std::vector<double>{0, 0, trackFaceNormal[k]}));
        EXPECT_EQ(zOf(t + 20 + k, 0), leftFaceZ[k]);
        EXPECT_EQ(normalOf(t + 20 + k), (std::vector<double>{0, 0, leftFaceNormal[k]}));
    }
    for (std::size_t f = t + 2; f < t + 20; ++f) {
        SCOPED_TRACE(f);
        const double side = (f - t) % 2 == 0 ? 1 : -1;
        EXPECT_EQ(normalOf(f), (std::vector<double>{0, 20, 0}));
        EXPECT_EQ(zOf(f, 0), side * 0.3);
        EXPECT_EQ(zOf(f, 1), side * 0.5);
    }
    const TracedPrimitive& lastBelt = drawn.issued[t + 18];
    EXPECT_EQ(lastBelt.vertices[0].x, -0.5);  // T8
    EXPECT_EQ(lastBelt.vertices[2].x, 0.2);   // T0
    EXPECT_EQ(lastBelt.vertices[2].y, 0.5);

    // Plates: one face each side, no thickness.
    const std::size_t p = FirstAssemblyFace;
    EXPECT_EQ(drawn.issued[p].vertices.size(), 6u);
    EXPECT_EQ(zOf(p, 0), 0.51);
    EXPECT_EQ(normalOf(p), (std::vector<double>{0, 0, 20}));
    EXPECT_EQ(zOf(p + 1, 0), -0.51);
    EXPECT_EQ(normalOf(p + 1), (std::vector<double>{0, 0, -20}));

    // Blade: each end face repeats D0 at its end; all four sides face +X and
    // run from -0.53 to 0.53.
    for (std::size_t f = p + 2; f < p + 4; ++f) {
        const std::vector<TracedVertex>& v = drawn.issued[f].vertices;
        ASSERT_EQ(v.size(), 5u);
        EXPECT_EQ(v[0].x, -0.75);
        EXPECT_EQ(v[4].x, -0.75);
        EXPECT_EQ(v[4].y, 0.4);
    }
    EXPECT_EQ(zOf(p + 2, 0), 0.53);
    for (std::size_t f = p + 4; f < p + 8; ++f) {
        EXPECT_EQ(normalOf(f), (std::vector<double>{20, 0, 0}));
        EXPECT_EQ(zOf(f, 0), -0.53);
        EXPECT_EQ(zOf(f, 1), 0.53);
    }
}

TEST(Bulldozer, DrawLeavesTheModelviewAsItFoundIt) {
    Bulldozer dozer("Bulldozer", 10, -70, 90, 45);
    expectDrawLeavesModelviewAsFound([&] { dozer.draw(); }, 2);
}

TEST(Bulldozer, ChaseViewFollowsPositionButNeverHeadingOrBlade) {
    // From (X + 30, 50, Z + 80), 25 degrees down, turned 20 degrees from -Z
    // toward -X, under a 40 degree perspective.
    const Pose poses[] = {{0, 0, 0, 0}, {10, -70, 90, 0}, {-40, 25, 300, 90}};
    makeTestContextCurrent();
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.heading);
        Bulldozer dozer("Bulldozer", pose.x, pose.z, pose.heading, pose.blade);
        expectChaseView(dozer, 1.5f, 25, pose.x + 30.0, 50, pose.z + 80.0);
    }
}

TEST(Bulldozer, DriverViewLooksLevelOverTheBladeFromAboveTheCab) {
    // From (X, 25, Z) along the machine's front (-cos h, 0, sin h), that is
    // the direction heading + 180 from +X, under a 70 degree perspective,
    // whatever the blade.
    const Pose poses[] = {{0, 0, 0, 0}, {10, -70, 90, 0}, {-40, 25, 200, 90}, {3, 4, 315, 45}};
    makeTestContextCurrent();
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.heading);
        Bulldozer dozer("Bulldozer", pose.x, pose.z, pose.heading, pose.blade);
        expectSeatView(dozer, 0.8f, pose.heading + 180.0, 0, 25, pose.x, pose.z);
    }
}
