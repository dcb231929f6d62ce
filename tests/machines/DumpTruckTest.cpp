#include "machines/wheeled/DumpTruck.h"

#include "support/GlTestContext.h"
#include "support/GlTrace.h"
#include "support/MachineChecks.h"
#include "support/ViewChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

bool near(const FeedbackVertex& v, double x, double y, double z) {
    return std::abs(v.x - x) < 2e-3 && std::abs(v.y - y) < 2e-3 && std::abs(v.z - z) < 2e-3;
}

// The four corners of the bed outline in its own model frame.
constexpr double BedX[] = {1, 0, -5, -6};
constexpr double BedY[] = {7, 3.01, 3, 5};

}  // namespace

TEST(DumpTruck, StartsWithItsBedFlatBelowTheBucketSliderRange) {
    DumpTruck truck("DumpTruck", -70, 0, 270, 0);
    EXPECT_EQ(truck.name, "DumpTruck");
    EXPECT_EQ(truck.parameters, (std::vector<float>{-70, 0, 270, 0}));
    EXPECT_EQ(truck.parameterNames, (std::vector<std::string>{"X", "Z", "Orientation", "Bucket"}));
    const std::vector<std::pair<float, float>> ranges = {
        {-100, 100}, {-100, 100}, {0, 360}, {1, 90}};
    EXPECT_EQ(truck.parameterRanges, ranges);
}

TEST(DumpTruck, DropsRocksOverTheBedAsItTips) {
    struct Pose {
        float x, z, heading, bed;
        float toolX, toolY, toolZ;
    };
    // The point swings 2 model units about (-5, 3.5) with the bed, scaled by
    // 4 and turned with the heading; DEG2RAD keeps 270 and 90 degrees a hair
    // off the exact quarter turns.
    const Pose poses[] = {
        {-70, 0, 270, 0, -69.989f, 14, -12},  // start pose, facing world +Z
        {10, -5, 0, 0, -2, 14, -5},           // heading 0, bed flat: X - 12
        {10, -5, 0, 90, -9.998f, 22, -5},     // bed upright: over the hinge, X - 20
        {0, 0, 90, 0, -0.004f, 14, 12},       // heading 90: the rear points at world +Z
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(testing::Message() << "heading " << p.heading << ", bed " << p.bed);
        DumpTruck truck("t", p.x, p.z, p.heading, p.bed);
        expectToolAt(truck, p.toolX, p.toolY, p.toolZ, 1e-3);
    }
}

TEST(DumpTruck, BedTurnsAboutItsHingeAtTheRearOfTheDeck) {
    // Heading 0 at the world origin: world = 4 * model. The bed's faces lie at
    // model z = +-2; nothing else grey is drawn at that depth.
    for (float bed : {0.0f, 45.0f, 90.0f}) {
        SCOPED_TRACE(bed);
        DumpTruck truck("t", 0, 0, 0, bed);
        const std::vector<FeedbackVertex> received =
            polygonVertices(captureFeedback([&] { truck.draw(); }));

        std::vector<FeedbackVertex> bedVertices;
        for (const FeedbackVertex& v : received)
            if (hasColour(v, 0.5, 0.5, 0.5) && std::abs(std::abs(v.z) - 8) < 2e-3)
                bedVertices.push_back(v);
        ASSERT_FALSE(bedVertices.empty());

        // Each corner turned by the bed angle about the hinge (-5, 3).
        const double a = bed * Pi / 180;
        std::vector<std::array<double, 2>> corners;
        for (int i = 0; i < 4; ++i) {
            const double dx = BedX[i] + 5, dy = BedY[i] - 3;
            corners.push_back({4 * (-5 + dx * std::cos(a) - dy * std::sin(a)),
                               4 * (3 + dx * std::sin(a) + dy * std::cos(a))});
        }
        for (const auto& c : corners)
            for (double z : {8.0, -8.0}) {
                bool found = false;
                for (const FeedbackVertex& v : bedVertices) found = found || near(v, c[0], c[1], z);
                EXPECT_TRUE(found) << "corner (" << c[0] << ", " << c[1] << ", " << z << ")";
            }
        for (const FeedbackVertex& v : bedVertices) {
            bool isCorner = false;
            for (const auto& c : corners) isCorner = isCorner || near(v, c[0], c[1], v.z);
            EXPECT_TRUE(isCorner) << "stray bed vertex (" << v.x << ", " << v.y << ", " << v.z
                                  << ")";
        }
    }

    // Upright, the front wall's top reaches model (-9, 9) and the tailgate's
    // top swings down to (-7, 2), level with the underside.
    DumpTruck upright("t", 0, 0, 0, 90);
    const std::vector<FeedbackVertex> received =
        polygonVertices(captureFeedback([&] { upright.draw(); }));
    bool wallTop = false, tailgateTop = false;
    for (const FeedbackVertex& v : received) {
        wallTop = wallTop || near(v, -36, 36, 8);
        tailgateTop = tailgateTop || near(v, -28, 8, 8);
    }
    EXPECT_TRUE(wallTop);
    EXPECT_TRUE(tailgateTop);
}

TEST(DumpTruck, DrawsRedChassisGreyBedAndSixWheelsLeavingTheMatricesAsFound) {
    DumpTruck truck("t", 12, -30, 45, 20);
    const std::vector<GlCall> calls = traceDrawKeepingTheMatrixStack([&] { truck.draw(); });

    // The colour is set before the first vertex, then: chassis, bed, and for
    // each wheel its tyre and hub.
    std::size_t firstColour = calls.size(), firstVertex = calls.size();
    for (std::size_t i = calls.size(); i-- > 0;) {
        if (calls[i].name == "glColor3d") firstColour = i;
        if (calls[i].name.rfind("glVertex", 0) == 0) firstVertex = i;
    }
    EXPECT_LT(firstColour, firstVertex);
    std::vector<std::vector<double>> expected = {{1, 0, 0}, {0.5, 0.5, 0.5}};
    for (int wheel = 0; wheel < 6; ++wheel) {
        expected.push_back({0.1, 0.1, 0.1});
        expected.push_back({0.5, 0.5, 0.5});
    }
    EXPECT_EQ(colours(calls), expected);

    // Wheel centres 1.5 up: front axle and two rear axles, +Z row first.
    const std::vector<std::vector<double>> axles = {{2.7, 1.5, 2.1},   {-1.5, 1.5, 2.1},
                                                    {-4, 1.5, 2.1},    {2.7, 1.5, -2.1},
                                                    {-1.5, 1.5, -2.1}, {-4, 1.5, -2.1}};
    EXPECT_EQ(wheelCentres(calls), axles);
}

TEST(DumpTruck, KeepsTheSideNormalsThatGiveItsLook) {
    // Side quads found by their first and third corners; normals 3 long. The
    // tailgate's is the sine and cosine of 45 radians, and the deck's points
    // backwards although the deck faces up.
    const std::vector<SideQuad> sides = {
        {"tailgate", {-5, 3, -2}, {-6, 5, 2}, -3 * std::sin(45.0), -3 * std::cos(45.0)},
        {"deck", {0, 3, -2}, {-5, 3, 2}, -3, 0},
        {"underside", {-5, 2, -2}, {5, 2, 2}, -3, 0},
        {"bed floor", {0, 3.01, -2}, {-5, 3, 2}, 0, 3},
    };
    DumpTruck truck("t", 0, 0, 0, 0);
    expectSideNormals([&] { truck.draw(); }, sides);
}

TEST(DumpTruck, ChaseViewFollowsThePositionAndDriverViewLooksAlongTheHeading) {
    struct Pose {
        float x, z, heading;
    };
    const Pose poses[] = {{-70, 0, 270}, {0, 0, 0}, {25, -40, 90}, {-10, 60, 135}};
    makeTestContextCurrent();
    for (const Pose& p : poses) {
        SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.z << " heading " << p.heading);
        DumpTruck truck("t", p.x, p.z, p.heading, 30);

        // Chase: fixed offset and direction, pitched 20 down, turned 20 toward -X.
        expectChaseView(truck, 1.5f, 20, p.x + 25, 50, p.z + 80);

        // Driver: 15 ahead of the origin along the forward axis, 22 up, level.
        expectSeatView(truck, 1.5f, p.heading, 15, 22, p.x, p.z);
    }
}
