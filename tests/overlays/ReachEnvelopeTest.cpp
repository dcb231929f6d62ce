#include "overlays/ReachEnvelope.h"

#include "machines/ExampleMachine.h"
#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"
#include "overlays/OverlayDrawing.h"
#include "overlays/SiteOverlays.h"
#include "support/GlTestContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const double Pi = std::acos(-1.0);

// A machine added later: a boom that swings from 29.5 degrees one way to
// 30.5 the other and reaches out from 5 to 10 world units.
class SwingBoom : public Machine {
public:
    SwingBoom() : Machine("swing boom", 5) {
        parameterNames[3] = "Swing";
        parameterRanges[3] = {-29.5f, 30.5f};
        parameterNames[4] = "Reach";
        parameterRanges[4] = {5, 10};
        parameters[4] = 5;
    }
    void draw() override {}
    void setupMachineView(float) override {}
    bool getToolPosition(float& x, float& y, float& z) override {
        const double turn = (parameters[2] + parameters[3]) * Pi / 180;
        x = parameters[0] + float(parameters[4] * std::cos(turn));
        y = 1;
        z = parameters[1] - float(parameters[4] * std::sin(turn));
        return true;
    }
};

struct Reach {
    int bearing;
    float nearest, farthest;  // -1: not checked
};

void expectReach(Machine& machine, const std::vector<Reach>& reaches, double tolerance) {
    const std::optional<ReachEnvelope> envelope = ReachEnvelope::of(machine);
    ASSERT_TRUE(envelope);
    for (const Reach& r : reaches) {
        SCOPED_TRACE(r.bearing);
        ASSERT_TRUE(envelope->reaches(r.bearing));
        if (r.nearest >= 0) {
            EXPECT_NEAR(envelope->nearest[r.bearing], r.nearest, tolerance);
        }
        if (r.farthest >= 0) {
            EXPECT_NEAR(envelope->farthest[r.bearing], r.farthest, tolerance);
        }
    }
}

}  // namespace

// Worked by hand from the arms at their joint limits. The excavator's tool
// chain is 2 + 9.5 + 7.8 + 3 model units long, 89.2 world units stretched
// out (arm, elbow and bucket at 0), and its house spins 90 degrees either
// way. The crane's hook hangs (10 + 10 + 10) x 4 = 120 out with both
// sections out and the boom flat, and comes nearest, cos(80 x 0.01745) x 40,
// with the boom at 80 and the sections in; its turntable goes all the way
// round. The two single-jointed machines reach straight back or ahead:
// the bulldozer's blade point lies 30 cos(lift) - 6 ahead of the base, the
// dump truck's bed point 20 - 8 cos(tip) behind it.
TEST(ReachEnvelope, FarthestAndNearestReachAsWorkedOutFromTheJointLimits) {
    Excavator excavator("Excavator", 70, 10, 180, 0, 45, 100, 50);
    expectReach(excavator, {{0, -1, 89.2f}, {45, -1, 89.2f}, {89, -1, 89.2f}, {300, -1, 89.2f}},
                1e-3);

    TruckCrane crane("TruckCrane", 0, 70, 180, 0, 0, 0.5f, 0.5f, 4);
    const float nearest = std::cos(80 * DEG2RAD) * 40;
    expectReach(crane,
                {{0, nearest, 120}, {90, nearest, 120}, {179, nearest, 120}, {270, nearest, 120}},
                1e-3);

    Bulldozer dozer("Bulldozer", 10, -70, 90, 0);
    expectReach(dozer, {{180, -1, 30 * std::cos(1 * DEG2RAD) - 6}}, 1e-3);

    DumpTruck truck("DumpTruck", -70, 0, 270, 0);
    expectReach(truck, {{180, 20 - 8 * std::cos(1 * DEG2RAD), 20 - 8 * std::cos(90 * DEG2RAD)}},
                1e-3);
}

TEST(ReachEnvelope, ShapeAndSamplingLeaveTheMachineAsItWas) {
    TruckCrane crane("TruckCrane", 12, -34, 56, 78, 9, 1.5f, 2.5f, 7);
    const std::vector<float> before = crane.parameters;
    const std::optional<ReachEnvelope> envelope = ReachEnvelope::of(crane);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(crane.parameters, before);

    // All the way round: two rings, farthest and nearest, of one point per degree.
    const auto lines = envelope->outlines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 360u);
    EXPECT_EQ(lines[1].size(), 360u);
    EXPECT_NEAR(envelope->farthestRadius, 120, 1e-3);

    // A fan across bearing 0 is one closed line, out along the farthest
    // reach from 330 to 30 degrees and back along the nearest.
    SwingBoom boom;
    const std::optional<ReachEnvelope> fan = ReachEnvelope::of(boom);
    ASSERT_TRUE(fan);
    for (int b = 0; b < ReachEnvelope::BearingCount; ++b)
        EXPECT_EQ(fan->reaches(b), b >= 330 || b <= 30) << b;
    const auto fanLines = fan->outlines();
    ASSERT_EQ(fanLines.size(), 1u);
    ASSERT_EQ(fanLines[0].size(), 122u);
    auto expectPoint = [](ReachEnvelope::GroundPoint p, int bearing, float radius) {
        const ReachEnvelope::GroundPoint q = ReachEnvelope::pointAt(bearing, radius);
        EXPECT_FLOAT_EQ(p.x, q.x);
        EXPECT_FLOAT_EQ(p.z, q.z);
    };
    expectPoint(fanLines[0][0], 330, 10);
    expectPoint(fanLines[0][60], 30, 10);
    expectPoint(fanLines[0][61], 30, 5);
    expectPoint(fanLines[0][121], 330, 5);
}

TEST(ReachEnvelope, MachineWithoutAToolHasNone) {
    ExampleMachine cube("cube", 0, 0, 0, 5);
    EXPECT_FALSE(ReachEnvelope::of(cube));
    SiteOverlays overlays;
    EXPECT_EQ(overlays.envelopeOf(cube), nullptr);
}

// The outline is worked out once with the base at the origin and drawn where
// the base stands: the drawn points are the machine's own ground frame
// moved to (X, Z) and turned by the heading, and the tool's point for the
// pose lies between the nearest and farthest reach on its bearing.
TEST(ReachEnvelope, FollowsAMovedAndTurnedBaseExactly) {
    Excavator excavator("Excavator", 0, 0, 0, -30, 20, 60, 10);
    SiteOverlays overlays;
    const ReachEnvelope* envelope = overlays.envelopeOf(excavator);
    ASSERT_NE(envelope, nullptr);

    const float x = 30, z = -20, heading = 120;
    excavator.parameters[0] = x;
    excavator.parameters[1] = z;
    excavator.parameters[2] = heading;
    EXPECT_EQ(overlays.envelopeOf(excavator), envelope) << "worked out again";

    const std::vector<FeedbackPrimitive> drawn =
        captureFeedback([&] { drawReachEnvelope(*envelope, x, z, heading); });
    std::vector<FeedbackVertex> starts;
    const FeedbackPrimitive* label = nullptr;
    for (const FeedbackPrimitive& p : drawn) {
        if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN)
            starts.push_back(p.vertices[0]);
        if (p.token == GL_BITMAP_TOKEN && !label) label = &p;
    }
    const double c = std::cos(heading * Pi / 180), s = std::sin(heading * Pi / 180);
    auto expectAt = [&](const FeedbackVertex& v, ReachEnvelope::GroundPoint p) {
        EXPECT_NEAR(v.x, x + p.x * c + p.z * s, 1e-3);
        EXPECT_NEAR(v.y, EnvelopeHeight, 1e-3);
        EXPECT_NEAR(v.z, z - p.x * s + p.z * c, 1e-3);
    };
    std::size_t i = 0;
    for (const auto& line : envelope->outlines()) {
        for (const ReachEnvelope::GroundPoint& p : line) {
            ASSERT_LT(i, starts.size());
            expectAt(starts[i++], p);
            EXPECT_TRUE(starts[i - 1].r == 1 && starts[i - 1].b == 0) << "outline colour";
        }
    }
    EXPECT_EQ(i, starts.size());
    // The label is written where the point 3 beyond the farthest reach
    // shows on the view.
    ASSERT_NE(label, nullptr);
    const ReachEnvelope::GroundPoint beside =
        ReachEnvelope::pointAt(envelope->farthestBearing, envelope->farthestRadius + 3);
    EXPECT_NEAR(label->vertices[0].x, x + beside.x * c + beside.z * s, 1e-2);
    EXPECT_NEAR(label->vertices[0].y, EnvelopeHeight, 1e-2);

    float tx, ty, tz;
    ASSERT_TRUE(excavator.getToolPosition(tx, ty, tz));
    const double dx = tx - x, dz = tz - z;
    const double local[2] = {dx * c - dz * s, dx * s + dz * c};
    double bearing = std::atan2(-local[1], local[0]) * 180 / Pi;
    if (bearing < 0) bearing += 360;
    const double radius = std::hypot(local[0], local[1]);
    const int b = int(bearing);
    ASSERT_TRUE(envelope->reaches(b));
    EXPECT_GE(radius, envelope->nearest[b] - 0.1);
    EXPECT_LE(radius, envelope->farthest[b] + 0.1);
}

// The label gives the farthest reach as a plain number of world units on a
// site without a unit, and in the site's unit, named, on one with a unit.
TEST(ReachEnvelope, LabelNamesTheFarthestReachInTheSitesUnit) {
    const struct {
        SiteUnit unit;
        const char* text;
    } cases[] = {
        {SiteUnit(), "reach 89.2"},
        {SiteUnit("m", 0.25), "reach 22.3 m"},
        {SiteUnit("ft", 2), "reach 178.4 ft"},
    };
    for (const auto& c : cases) {
        char text[32];
        reachLabel(89.2f, c.unit, text);
        EXPECT_STREQ(text, c.text);
    }
}
