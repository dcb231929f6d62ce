#include "machines/wheeled/TruckCrane.h"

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

using Point = std::array<double, 3>;

double distance(const FeedbackVertex& v, const Point& p) {
    return std::sqrt((v.x - p[0]) * (v.x - p[0]) + (v.y - p[1]) * (v.y - p[1]) +
                     (v.z - p[2]) * (v.z - p[2]));
}

// A crane pose and, worked out independently of the drawing code, where its
// joint chain puts a point: world <- (x, 0, z) <- scale 4 <- heading about +Y
// <- up 2 onto the deck <- spin about +Y (the turntable's frame) <- up 4 to
// the pivot <- arm about +Z (the boom's frame).
struct Pose {
    float x, z, heading, spin, arm, extension1, extension2, drop;

    TruckCrane crane() const {
        return TruckCrane("t", x, z, heading, spin, arm, extension1, extension2, drop);
    }

    static Point turnY(const Point& p, double degrees) {
        const double a = degrees * Pi / 180;
        return {p[0] * std::cos(a) + p[2] * std::sin(a), p[1],
                -p[0] * std::sin(a) + p[2] * std::cos(a)};
    }

    Point fromTurntable(const Point& p) const {
        const Point onDeck = turnY(p, spin);
        const Point model = turnY({onDeck[0], onDeck[1] + 2, onDeck[2]}, heading);
        return {x + 4 * model[0], 4 * model[1], z + 4 * model[2]};
    }

    Point turntablePointOfBoom(const Point& p) const {
        const double a = arm * Pi / 180;
        return {p[0] * std::cos(a) - p[1] * std::sin(a),
                4 + p[0] * std::sin(a) + p[1] * std::cos(a), p[2]};
    }

    Point fromBoom(const Point& p) const { return fromTurntable(turntablePointOfBoom(p)); }

    double hangingX() const { return 10.0 + extension1 + extension2; }
};

// What GL received of the hook: the cable's two ends and the block's corners.
struct DrawnHook {
    Point bottom, top;
    std::vector<FeedbackVertex> block;
};

DrawnHook drawHook(const Pose& pose) {
    TruckCrane crane = pose.crane();
    const std::vector<FeedbackPrimitive> prims = captureFeedback([&] { crane.draw(); });
    DrawnHook hook{};
    int cables = 0;
    for (const FeedbackPrimitive& p : prims) {
        if (p.token != GL_LINE_TOKEN && p.token != GL_LINE_RESET_TOKEN) continue;
        ++cables;
        const FeedbackVertex& a = p.vertices[0];
        const FeedbackVertex& b = p.vertices[1];
        EXPECT_TRUE(hasColour(a, 0.1, 0, 0));
        hook.bottom = {a.x, a.y, a.z};
        hook.top = {b.x, b.y, b.z};
    }
    EXPECT_EQ(cables, 1);
    // The block's corners lie within its half diagonal (1.6 * sqrt 3 world
    // units) of the cable's lower end; no other red part comes that close.
    for (const FeedbackVertex& v : polygonVertices(prims))
        if (hasColour(v, 1, 0, 0) && distance(v, hook.bottom) < 3) hook.block.push_back(v);
    return hook;
}

}  // namespace

TEST(TruckCrane, TakesItsFiveJointsWithTheirLabelsAndRanges) {
    TruckCrane crane("TruckCrane", 0, 70, 180, 0, 0, 0.5f, 0.5f, 4);
    EXPECT_EQ(crane.name, "TruckCrane");
    EXPECT_EQ(crane.parameters, (std::vector<float>{0, 70, 180, 0, 0, 0.5f, 0.5f, 4}));
    EXPECT_EQ(crane.parameterNames,
              (std::vector<std::string>{"X", "Z", "Orientation", "Spin", "Arm", "Extention 1",
                                        "Extention 2", "Drop"}));
    const std::vector<std::pair<float, float>> ranges = {
        {-100, 100}, {-100, 100}, {0, 360}, {-180, 180}, {0, 80}, {0, 10}, {0, 10}, {2, 22}};
    EXPECT_EQ(crane.parameterRanges, ranges);
}

TEST(TruckCrane, ToolPositionFollowsTheJointsInSinglePrecision) {
    struct Case {
        const char* what;
        Pose pose;
        float toolX, toolY, toolZ;
    };
    const Case cases[] = {
        {"start pose: boom flat over the cab, facing -X",
         {0, 70, 180, 0, 0, 0.5f, 0.5f, 4},
         -44,
         10,
         69.974f},
        {"arm 80 with both sections out", {0, 0, 0, 0, 80, 10, 10, 2}, 20.869f, 136.171f, 0},
        {"long cable at arm 0: below the floor", {0, 0, 0, 0, 0, 0.5f, 0.5f, 22}, 44, -62, 0},
        {"spin 90 at heading 0", {0, 0, 0, 90, 0, 0.5f, 0.5f, 4}, 0.013f, 10, -44},
        {"heading 90 at spin 0: the same", {0, 0, 90, 0, 0, 0.5f, 0.5f, 4}, 0.013f, 10, -44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TruckCrane crane = c.pose.crane();
        expectToolAt(crane, c.toolX, c.toolY, c.toolZ, 1e-3);
    }
}

TEST(TruckCrane, TurntableBoomAndSectionsFollowTheirJoints) {
    const Pose poses[] = {
        {0, 0, 0, 0, 0, 0, 0, 4},          // all sections home: rear ends together
        {0, 0, 0, 0, 80, 10, 10, 2},       // fully raised and run out
        {10, -20, 30, -60, 45, 3, 7, 10},  // every joint away from zero
        {-50, 40, 180, 120, 20, 6, 1.5f, 6},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(testing::Message()
                     << "heading " << pose.heading << " spin " << pose.spin << " arm " << pose.arm
                     << " extensions " << pose.extension1 << ", " << pose.extension2);
        TruckCrane crane = pose.crane();
        const std::vector<FeedbackVertex> received =
            polygonVertices(captureFeedback([&] { crane.draw(); }));

        struct Corner {
            const char* what;
            Point world;
            double r, g, b;
        };
        const double e1 = pose.extension1, e12 = e1 + pose.extension2;
        std::vector<Corner> corners;
        for (double side : {1.0, -1.0}) {
            corners.push_back(
                {"turntable top, rear", pose.fromTurntable({-1.5, 3, 1.5 * side}), 0.5, 0.5, 0.5});
            corners.push_back({"boom rear bevel", pose.fromBoom({-2, 0, 0.5 * side}), 1, 1, 0});
            corners.push_back({"boom top, front", pose.fromBoom({10, 1, 0.5 * side}), 1, 1, 0});
            corners.push_back(
                {"first section rear, top", pose.fromBoom({e1 - 1, 0.8, 0.4 * side}), 1, 1, 0});
            corners.push_back(
                {"first section top, front", pose.fromBoom({e1 + 10, 0.8, 0.4 * side}), 1, 1, 0});
            corners.push_back({"second section rear, bottom",
                               pose.fromBoom({e12 - 1, -0.7, 0.3 * side}), 1, 1, 0});
            corners.push_back(
                {"second section tip", pose.fromBoom({e12 + 11, -0.7, 0.3 * side}), 1, 1, 0});
        }
        for (const Corner& c : corners) {
            bool found = false;
            for (const FeedbackVertex& v : received)
                found = found || (hasColour(v, c.r, c.g, c.b) && distance(v, c.world) < 2e-3);
            EXPECT_TRUE(found) << c.what << " at (" << c.world[0] << ", " << c.world[1] << ", "
                               << c.world[2] << ")";
        }
    }
}

TEST(TruckCrane, HookHangsPlumbOnItsCableFromTheBoomTip) {
    for (float arm : {0.0f, 30.0f, 60.0f, 80.0f}) {
        for (float turn : {0.0f, 135.0f}) {
            SCOPED_TRACE(testing::Message() << "arm " << arm << " heading and spin " << turn);
            const Pose pose{5, -5, turn, turn / 3, arm, 2, 3, 5};
            const DrawnHook hook = drawHook(pose);

            // The cable runs straight down from the hanging point, 4 * drop long.
            const Point hanging = pose.fromBoom({pose.hangingX(), 0, 0});
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(hook.top[i], hanging[i], 2e-3);
            EXPECT_NEAR(hook.bottom[0], hook.top[0], 2e-3);
            EXPECT_NEAR(hook.bottom[2], hook.top[2], 2e-3);
            EXPECT_NEAR(hook.top[1] - hook.bottom[1], 4 * pose.drop, 2e-3);

            // The block is a cube 3.2 across about the cable's lower end, square
            // to the turntable: turned by heading and spin, never by the arm.
            ASSERT_FALSE(hook.block.empty());
            for (const FeedbackVertex& v : hook.block) {
                const Point offset =
                    Pose::turnY({v.x - hook.bottom[0], v.y - hook.bottom[1], v.z - hook.bottom[2]},
                                -(pose.heading + pose.spin));
                for (double d : offset) EXPECT_NEAR(std::abs(d), 1.6, 2e-3);
            }
        }
    }
}

TEST(TruckCrane, HookHangsFromTheFloatSumOfTheExtensionsOnADarkRedCable) {
    // The hanging point's distance is summed in float, like the tool point's:
    // 2.3 + 10 + 4.1 is 16.3999996 in float, 16.3999999 in double.
    const float arm = 35, extension1 = 2.3f, extension2 = 4.1f, drop = 7.3f;
    const float hanging = extension1 + 10 + extension2;
    TruckCrane crane("t", 0, 0, 0, 0, arm, extension1, extension2, drop);
    makeTestContextCurrent();
    startGlTrace();
    crane.draw();
    const std::vector<GlCall> calls = stopGlTrace();

    std::size_t turnBack = 0;
    while (turnBack < calls.size() &&
           !(calls[turnBack].name == "glRotatef" && calls[turnBack].args[0] == -arm))
        ++turnBack;
    ASSERT_GE(turnBack, 3u);
    const std::vector<std::pair<std::string, std::vector<double>>> expected = {
        {"glPushMatrix", {}},
        {"glTranslated", {hanging, 0, 0}},
        {"glPushMatrix", {}},
        {"glRotatef", {-arm, 0, 0, 1}},
        {"glTranslated", {0, -drop, 0}},
        {"glColor3d", {0.1, 0, 0}},
        {"glLineWidth", {2}},
        {"glBegin", {GL_LINES}},
        {"glVertex3d", {0, 0, 0}},
        {"glVertex3d", {0, drop, 0}},
        {"glEnd", {}},
    };
    ASSERT_LE(turnBack - 3 + expected.size(), calls.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const GlCall& call = calls[turnBack - 3 + i];
        EXPECT_EQ(call.name, expected[i].first) << "call " << i;
        EXPECT_EQ(call.args, expected[i].second) << "call " << i;
    }
}

TEST(TruckCrane, ToolPointIsAtTheDrawnHookTwoUnitsAboveItsCentre) {
    // The tool point turns with DEG2RAD while the drawing turns by the exact
    // angles, so they agree to a few hundredths of a unit.
    const Pose poses[] = {
        {0, 70, 180, 0, 0, 0.5f, 0.5f, 4},
        {0, 0, 0, 0, 80, 10, 10, 2},
        {10, -20, 30, -60, 45, 3, 7, 10},
        {0, 0, 0, 0, 0, 0.5f, 0.5f, 22},  // under the floor: nothing stops the hook
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(testing::Message()
                     << "heading " << pose.heading << " arm " << pose.arm << " drop " << pose.drop);
        const DrawnHook hook = drawHook(pose);
        TruckCrane crane = pose.crane();
        float x = 0, y = 0, z = 0;
        ASSERT_TRUE(crane.getToolPosition(x, y, z));
        EXPECT_NEAR(x, hook.bottom[0], 0.1);
        EXPECT_NEAR(y, hook.bottom[1] + 2, 0.1);
        EXPECT_NEAR(z, hook.bottom[2], 0.1);
    }
}

TEST(TruckCrane, DrawsItsPartsInTheirColoursLeavingMatricesAsFoundAndLineWidthTwo) {
    TruckCrane crane("t", 0, 70, 180, 30, 40, 2, 3, 6);
    makeTestContextCurrent();
    glLineWidth(1);
    const std::vector<GlCall> calls = traceDrawKeepingTheMatrixStack([&] { crane.draw(); });
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2);

    // Red chassis, grey turntable, yellow boom and sections, dark red cable,
    // red block; then each wheel's dark grey tyre and red hub. The first
    // colour comes before the first vertex.
    std::vector<std::vector<double>> expected = {{1, 0, 0}, {0.5, 0.5, 0.5}, {1, 1, 0}, {1, 1, 0},
                                                 {1, 1, 0}, {0.1, 0, 0},     {1, 0, 0}};
    for (int wheel = 0; wheel < 10; ++wheel) {
        expected.push_back({0.2, 0.2, 0.2});
        expected.push_back({1, 0, 0});
    }
    EXPECT_EQ(colours(calls), expected);
    for (const GlCall& c : calls) {
        if (c.name == "glColor3d") break;
        EXPECT_NE(c.name.rfind("glVertex", 0), 0u) << "vertex before the first colour";
    }

    // Five axles front to back in the +Z row, then the -Z row.
    std::vector<std::vector<double>> axles;
    for (double z : {2.1, -2.1})
        for (double x : {7.5, 5.0, 2.5, -1.0, -3.5}) axles.push_back({x, 1.5, z});
    EXPECT_EQ(wheelCentres(calls), axles);
}

TEST(TruckCrane, KeepsTheNormalsThatGiveItsLook) {
    // Side quads found by their first and third corners, in each part's own
    // frame. The windshield's and the last section's tip use sines and
    // cosines of the plain numbers 20 and 45 taken as radians; the turntable's
    // walls face inward; every side of the hook block faces up with length 1.
    const std::vector<SideQuad> sides = {
        {"windshield", {10, 3, -2}, {9, 5, 2}, 3 * std::cos(20.0), 3 * std::sin(20.0)},
        {"turntable wall at x = -1.5", {-1.5, 0, -1.5}, {-1.5, 3, 1.5}, 3, 0},
        {"last section's tip",
         {10, 0.7, 0.3},
         {11, -0.7, -0.3},
         3 * std::cos(45.0),
         3 * std::sin(45.0)},
        {"hook block underside", {0.4, -0.4, 0.4}, {-0.4, -0.4, -0.4}, 0, 1},
    };
    TruckCrane crane("t", 0, 0, 0, 0, 0, 0, 0, 4);
    expectSideNormals([&] { crane.draw(); }, sides);
}

TEST(TruckCrane, ChaseViewFollowsThePositionAndDriverViewOnlyTheHeading) {
    struct Pose {
        float x, z, heading, spin;
    };
    const Pose poses[] = {{0, 70, 180, 0}, {0, 0, 0, 90}, {-30, 15, 90, -45}, {40, -60, 300, 170}};
    makeTestContextCurrent();
    for (const Pose& p : poses) {
        SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.z << " heading " << p.heading
                                        << " spin " << p.spin);
        TruckCrane crane("t", p.x, p.z, p.heading, p.spin, 30, 1, 1, 4);

        expectChaseView(crane, 1.5f, 20, p.x + 30, 50, p.z + 90);

        // Inside the cab, 33 ahead of the origin and 18 up, level along the
        // truck's forward axis whatever the spin.
        expectSeatView(crane, 1.5f, p.heading, 33, 18, p.x, p.z);
    }
}
