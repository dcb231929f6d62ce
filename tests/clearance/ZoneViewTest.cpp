#include "clearance/ZoneView.h"

#include "geometry/MachineFootprint.h"
#include "geometry/MovedMachine.h"
#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"
#include "picture/OffscreenContext.h"
#include "support/FakeSiteHost.h"

#include <FL/Enumerations.H>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// The excavator and the truck side by side, the bulldozer and the crane
// far from them and from each other.
class ZoneViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        OffscreenContext::shared().makeCurrent(64, 64);
        host.machines = {&bulldozer, &excavator, &truck, &crane};
        host.chosen = &bulldozer;
        zones.attach(host);
    }

    void press(int key, int state = 0) { host.pressKey(key, state, ""); }
    // A frame of the view: what it shows worked out, then drawn.
    void frame() {
        host.layers.prepare(ViewLayers::Screen);
        host.layers.draw(64, 64, ViewLayers::Screen);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    Bulldozer bulldozer{"Bulldozer", 400, 400, 0, 20};
    Excavator excavator{"Excavator", 0, 0, 0, 0, 45, 100, 50};
    DumpTruck truck{"DumpTruck", 40, 0, 90, 30};
    TruckCrane crane{"TruckCrane", -400, -400, 0, 0, 20, 1.5f, 2.5f, 4};
    FakeSiteHost host;
    ZoneView zones;
};

TEST_F(ZoneViewTest, ZShowsTheChosenMachinesAndShiftZEveryMachines) {
    frame();
    EXPECT_FALSE(zones.active());

    press('z');
    frame();
    ASSERT_EQ(zones.placed.size(), 1u);
    EXPECT_EQ(zones.placed[0].machine, 0u);
    EXPECT_TRUE(zones.placed[0].zones.tail.empty());  // the bulldozer does not turn
    EXPECT_FALSE(zones.placed[0].zones.reach.empty());
    EXPECT_TRUE(zones.overlaps.empty());
    EXPECT_TRUE(host.notices.empty());

    // Every machine: the excavator's and the truck's zones overlap, once told.
    press('z', FL_SHIFT);
    frame();
    frame();
    ASSERT_EQ(zones.placed.size(), 4u);
    EXPECT_FALSE(zones.placed[1].zones.tail.empty());
    ASSERT_EQ(zones.overlaps.size(), 1u);
    EXPECT_EQ(zones.overlaps[0].first, 1u);
    EXPECT_EQ(zones.overlaps[0].second, 2u);
    EXPECT_EQ(host.notices,
              std::vector<std::string>{"exclusion zones overlap: Excavator and DumpTruck"});

    // The chosen excavator's zone is held against the truck's unshown one.
    press('z', FL_SHIFT);
    EXPECT_FALSE(zones.active());
    host.chooseMachine(&excavator);
    press('z');
    frame();
    ASSERT_EQ(zones.placed.size(), 1u);
    EXPECT_EQ(zones.overlaps.size(), 1u);
}

// Without a unit there is no margin: the exclusion zone is the reach. With
// one, the default metre grows it all round; moving a machine moves its zones.
TEST_F(ZoneViewTest, TheMarginGrowsTheReachAndTheZonesFollowTheMachine) {
    host.chosen = &excavator;
    press('z');
    frame();
    ASSERT_EQ(zones.placed.size(), 1u);
    EXPECT_FALSE(zones.placed[0].margin);
    const double reachArea = MachineFootprint{zones.placed[0].zones.reach}.area();
    EXPECT_DOUBLE_EQ(MachineFootprint{zones.placed[0].exclusion}.area(), reachArea);

    host.site.plan().unit = SiteUnit("m", 0.25);  // the margin: 4 world units
    frame();
    EXPECT_TRUE(zones.placed[0].margin);
    const MachineFootprint exclusion{zones.placed[0].exclusion};
    const double reach = zones.zonesOf(host, excavator).reach;
    EXPECT_TRUE(exclusion.holds(reach + 3.9, 0.5));
    EXPECT_FALSE(exclusion.holds(reach + 4.1, 0.5));

    const MachineZones* worked = &zones.zonesOf(host, excavator);
    excavator.parameters[0] = 30;
    frame();
    EXPECT_EQ(&zones.zonesOf(host, excavator), worked);
    EXPECT_NEAR(zones.placed[0].zones.centre.x, 30, 1e-4);
    EXPECT_TRUE(MachineFootprint{zones.placed[0].zones.reach}.holds(30 + reach - 0.5, 0.1));

    // Other ranges: worked out again, and the next frame shows them though
    // the machine has not moved.
    const double movedArea = MachineFootprint{zones.placed[0].zones.reach}.area();
    excavator.parameterRanges[4] = {70, 80};  // the boom held high
    frame();
    EXPECT_LT(MachineFootprint{zones.placed[0].zones.reach}.area(), movedArea);
    EXPECT_LT(zones.zonesOf(host, excavator).reach, reach);
}

// The overlap is hatched in opaque lines: seen from above, the ground well
// inside it has pixels of the hatch's own colour and cleared ones between
// them, and none blended of the two (the zones' own lines pass over it).
TEST_F(ZoneViewTest, TheOverlapIsHatchedInOpaqueLinesOverTheGround) {
    press('z', FL_SHIFT);
    frame();
    ASSERT_EQ(zones.overlaps.size(), 1u);
    const MachineFootprint overlap{zones.overlaps[0].ground};
    double left = HUGE_VAL, right = -HUGE_VAL, near = HUGE_VAL, far = -HUGE_VAL;
    for (const std::vector<Point3>& outline : overlap.outlines)
        for (const Point3& p : outline) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            near = std::min(near, p.z), far = std::max(far, p.z);
        }
    // The overlap's box fills the 64 pixels square, looking down the Y axis.
    const double side = std::max(right - left, far - near);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, left + side, -near - side, -near, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(90, 1, 0, 0);
    zones.draw();
    std::vector<unsigned char> pixels(64 * 64 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 64, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

    const double pixel = side / 64;
    int hatched = 0, ground = 0, blended = 0;
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column) {
            const double x = left + (column + 0.5) * pixel, z = near + (row + 0.5) * pixel;
            bool inside = true;  // three pixels clear of the overlap's edge
            for (const auto& [dx, dz] : {std::pair{3, 0}, {-3, 0}, {0, 3}, {0, -3}})
                inside = inside && overlap.holds(x + dx * pixel, z + dz * pixel);
            if (!inside) continue;
            const unsigned char* p = &pixels[(row * 64 + column) * 3];
            if (p[0] == 255 && p[1] == 26 && p[2] == 26)
                ++hatched;
            else if (p[0] == 255)
                continue;  // a tail swing's or a reach's line, drawn over
            else if (p[0] == 0 && p[1] == 0 && p[2] == 0)
                ++ground;
            else
                ++blended;
        }
    EXPECT_GT(hatched, 0);
    EXPECT_GT(ground, hatched);
    EXPECT_EQ(blended, 0);
}

}  // namespace

namespace {

// How far the point lies from the closed run of corners.
double offLoop(const Point3& p, const std::vector<Point3>& loop) {
    double least = HUGE_VAL;
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const Point3& a = loop[k];
        const Point3& b = loop[(k + 1) % loop.size()];
        const double dx = b.x - a.x, dz = b.z - a.z;
        const double t =
            std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
        least = std::min(least, std::hypot(p.x - a.x - t * dx, p.z - a.z - t * dz));
    }
    return least;
}

// The plan draws the zones with no more corners than keep each line within
// a part of a pixel of every corner it leaves out.
TEST(ZoneOutlineTest, ThinnedOutlinesPassWithinTheToleranceOfEveryCorner) {
    std::vector<Point3> circle;
    for (int k = 0; k < 360; ++k)
        circle.push_back({100 * std::cos(k * M_PI / 180), 0, 100 * std::sin(k * M_PI / 180)});
    // An L with corners on its straight runs.
    const std::vector<Point3> ell = {{0, 0, 0}, {5, 0, 0},  {10, 0, 0}, {10, 0, 5},
                                     {5, 0, 5}, {5, 0, 10}, {0, 0, 10}, {0, 0, 5}};
    const struct {
        const char* name;
        const std::vector<Point3>& outline;
        double tolerance;
        std::size_t most;                               // corners kept at most
    } cases[] = {{"circle, a tenth", circle, 0.1, 75},  // a true polygon needs 70
                 {"circle, none", circle, 0, 360},
                 {"L", ell, 1e-9, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Point3> kept = ZoneView::thinned(c.outline, c.tolerance);
        EXPECT_LE(kept.size(), c.most);
        EXPECT_GE(kept.size(), 3u);
        for (const Point3& p : c.outline) EXPECT_LE(offLoop(p, kept), c.tolerance + 1e-9);
    }
    EXPECT_EQ(ZoneView::thinned(ell, 1e-9).size(), 6u) << "the L's six corners stay";
}

// The farthest a corner of either set of outlines lies from the other's
// lines: 0 for the same outlines, whichever corners each keeps.
double outlinesApart(const GroundOutlines& a, const GroundOutlines& b) {
    auto fromLines = [](const Point3& p, const GroundOutlines& outlines) {
        double nearest = INFINITY;
        for (const std::vector<Point3>& outline : outlines)
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const Point3& u = outline[i];
                const Point3& v = outline[(i + 1) % outline.size()];
                const double dx = v.x - u.x, dz = v.z - u.z, length2 = dx * dx + dz * dz;
                const double t =
                    length2 > 0
                        ? std::clamp(((p.x - u.x) * dx + (p.z - u.z) * dz) / length2, 0.0, 1.0)
                        : 0.0;
                nearest = std::min(nearest, std::hypot(p.x - u.x - t * dx, p.z - u.z - t * dz));
            }
        return nearest;
    };
    auto oneWay = [&](const GroundOutlines& from, const GroundOutlines& to) {
        double farthest = 0;
        for (const std::vector<Point3>& outline : from)
            for (const Point3& p : outline) farthest = std::max(farthest, fromLines(p, to));
        return farthest;
    };
    if (a.empty() != b.empty()) return INFINITY;
    return std::max(oneWay(a, b), oneWay(b, a));
}

// A move or a turn on the ground carries the zones kept from the last
// frame; they must be the outlines a view that never saw the machine
// before works out where it stands now.
TEST_F(ZoneViewTest, ZonesCarriedByAMoveOrATurnAreTheZonesWorkedOutThere) {
    // Working out afresh is itself only so exact: a machine's parts are
    // placed through GL's single-precision matrices, some 2^-23 of their
    // distance from the origin (400 units for the crane) off, and the
    // margin's round corners are drawn to 5e-3 of a circle on each side of
    // an overlap.
    constexpr double Placing = 1e-4, Grown = 1e-2;
    host.site.plan().unit = SiteUnit("m", 0.25);  // a margin, so the exclusion is grown
    press('z', FL_SHIFT);
    frame();
    struct Motion {
        float dx, dz, turn;
    };
    const Motion motions[] = {{7.25f, -3.5f, 0}, {0, 0, 37.5f}, {-12, 5.5f, -101}};
    MovedMachine& moved = host.services.shared<MovedMachine>();
    for (Machine* machine : host.machines) {
        // A drag begins: its first frame works the zones out where the
        // machine stands, the next ones carry them.
        moved.machine = machine;
        ++moved.moves;
        frame();
        for (const Motion& motion : motions) {
            SCOPED_TRACE(machine->name + " moved " + std::to_string(motion.dx) + ", " +
                         std::to_string(motion.dz) + " turned " + std::to_string(motion.turn));
            machine->parameters[0] += motion.dx;
            machine->parameters[1] += motion.dz;
            machine->parameters[2] += motion.turn;
            frame();

            FakeSiteHost freshHost;
            freshHost.machines = host.machines;
            freshHost.chosen = host.chosen;
            freshHost.site.plan().unit = host.site.plan().unit;
            ZoneView fresh;
            fresh.attach(freshHost);
            fresh.toggle(freshHost, ZoneView::EveryMachine);
            freshHost.layers.prepare(ViewLayers::Screen);

            ASSERT_EQ(zones.placed.size(), fresh.placed.size());
            for (std::size_t i = 0; i < fresh.placed.size(); ++i) {
                const ZoneView::Placed& got = zones.placed[i];
                const ZoneView::Placed& want = fresh.placed[i];
                EXPECT_NEAR(got.zones.centre.x, want.zones.centre.x, Placing);
                EXPECT_NEAR(got.zones.centre.z, want.zones.centre.z, Placing);
                EXPECT_LE(outlinesApart(got.zones.tail, want.zones.tail), Placing);
                EXPECT_LE(outlinesApart(got.zones.reach, want.zones.reach), Placing);
                EXPECT_LE(outlinesApart(got.exclusion, want.exclusion), Grown);
                EXPECT_LE(outlinesApart(got.footprint, want.footprint), Placing);
            }
            ASSERT_EQ(zones.overlaps.size(), fresh.overlaps.size());
            for (std::size_t i = 0; i < fresh.overlaps.size(); ++i)
                EXPECT_LE(outlinesApart(zones.overlaps[i].ground, fresh.overlaps[i].ground), Grown);
        }
    }
}

}  // namespace
