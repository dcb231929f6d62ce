#include "geometry/MachineZones.h"

#include "geometry/MachineFootprint.h"
#include "geometry/SiteGeometry.h"
#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"
#include "picture/OffscreenContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Where the machine's parts stand with these parameters.
PosedMachine posedAt(Machine& machine, const MachineShape& shape, const std::vector<float>& at) {
    const std::vector<float> kept = machine.parameters;
    machine.parameters = at;
    PosedMachine posed{&shape, readPartPoses(machine, shape)};
    machine.parameters = kept;
    return posed;
}

// The ground point a turn about the vertical leaves where it is: the fixed
// point of part `part` between two values of joint `joint`.
Point3 turningCentre(Machine& machine, const MachineShape& shape, std::size_t joint,
                     std::size_t part) {
    std::vector<float> at = machine.parameters;
    at[0] = at[1] = at[2] = 0;
    at[joint] = 0;
    const RigidPose a = posedAt(machine, shape, at).poses[part];
    at[joint] = 60;
    const RigidPose b = posedAt(machine, shape, at).poses[part];
    // The ground point p with a's local point q: b.apply(q) == a.apply(q) == p.
    // Solve on the ground for the point that both poses put in one place:
    // (Rb - Ra) q = ta - tb, with q the local point over the ground.
    const double m00 = b.rotation[0] - a.rotation[0], m01 = b.rotation[6] - a.rotation[6];
    const double m10 = b.rotation[2] - a.rotation[2], m11 = b.rotation[8] - a.rotation[8];
    const double r0 = a.offset[0] - b.offset[0], r1 = a.offset[2] - b.offset[2];
    const double det = m00 * m11 - m01 * m10;
    const Point3 q{(r0 * m11 - m01 * r1) / det, 0, (m00 * r1 - m10 * r0) / det};
    const Point3 p = a.apply(q);
    return {p.x, 0, p.z};
}

struct Sweep {
    double tail = 0;
    double reach = 0;
};

// Every corner of the named parts (the reach's, and the tail's), over a
// grid of every joint's range but the turn's, from `centre` across the
// ground, at the machine's own place.
Sweep bruteForce(Machine& machine, const MachineShape& shape, std::size_t turn, int samples,
                 const std::set<std::string>& tailParts, const Point3& centre) {
    Sweep most;
    std::vector<float> at = machine.parameters;
    at[0] = at[1] = at[2] = 0;
    std::vector<std::size_t> joints;
    for (std::size_t j = 3; j < at.size(); ++j)
        if (j != turn) joints.push_back(j);
    std::function<void(std::size_t)> walk = [&](std::size_t k) {
        if (k < joints.size()) {
            const auto range = machine.parameterRanges[joints[k]];
            for (int s = 0; s < samples; ++s) {
                at[joints[k]] = range.first + (range.second - range.first) * s / (samples - 1);
                walk(k + 1);
            }
            return;
        }
        const PosedMachine posed = posedAt(machine, shape, at);
        for (std::size_t part = 0; part < shape.parts.size(); ++part) {
            const std::string& name = shape.parts[part].name;
            const bool carried =
                turn == 0
                    ? name != "Body" && name != "Tracks" && name != "Chassis" && name != "Wheel"
                    : name != "Tracks" && name != "Chassis" && name != "Wheel";
            for (const Point3& p : posed.worldCorners(part)) {
                const double d = std::hypot(p.x - centre.x, p.z - centre.z);
                if (carried) most.reach = std::max(most.reach, d);
                if (tailParts.count(name)) most.tail = std::max(most.tail, d);
            }
        }
    };
    walk(0);
    return most;
}

// The tail swing and the reach against every drawn corner over a fine grid
// of the joints' ranges: the tail exactly (no other joint moves it), the
// reach at least what the grid finds and not beyond what a grid this fine
// can miss.
TEST(MachineZonesTest, RadiiAreTheFarthestDrawnCornersOverTheJointsRanges) {
    OffscreenContext::shared().makeCurrent(1, 1);
    struct Case {
        std::unique_ptr<Machine> machine;
        std::size_t turn;  // the turning joint, 0 for none
        std::set<std::string> tail;
        int samples;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<Excavator>("Excavator", 30, -20, 75, 10, 45, 100, 50),
                     3,
                     {"House", "Cab"},
                     21});
    cases.push_back({std::make_unique<TruckCrane>("TruckCrane", -10, 5, 200, 60, 20, 1.5f, 2.5f, 4),
                     3,
                     {"Turntable"},
                     9});
    cases.push_back({std::make_unique<Bulldozer>("Bulldozer", 10, -70, 30, 20), 0, {}, 91});
    cases.push_back({std::make_unique<DumpTruck>("DumpTruck", -70, 0, 270, 30), 0, {}, 91});

    for (Case& c : cases) {
        Machine& machine = *c.machine;
        SCOPED_TRACE(machine.name);
        SiteGeometry geometry;
        const MachineShape& shape = *geometry.pose({&machine})[0].shape;
        const std::vector<float> before = machine.parameters;
        const MachineZones zones = MachineZones::of(machine, shape);
        EXPECT_EQ(machine.parameters, before);

        Point3 centre{0, 0, 0};
        if (c.turn) {
            std::size_t turning = 0;
            for (std::size_t part = 0; part < shape.parts.size(); ++part)
                if (c.tail.count(shape.parts[part].name)) turning = part;
            centre = turningCentre(machine, shape, c.turn, turning);
        }
        EXPECT_EQ(zones.turns, c.turn != 0);
        EXPECT_NEAR(zones.centre.x, centre.x, 1e-4);
        EXPECT_NEAR(zones.centre.z, centre.z, 1e-4);

        const Sweep sweep = bruteForce(machine, shape, c.turn, c.samples, c.tail, centre);
        EXPECT_NEAR(zones.tailSwing, sweep.tail, 1e-6);
        EXPECT_GE(zones.reach, sweep.reach - 1e-6);
        EXPECT_LE(zones.reach, sweep.reach * 1.005);
        EXPECT_GT(zones.reach, zones.tailSwing);
    }
}

// Placed where the machine stands: a full turn is a circle about the
// turning centre; a limited one an arc over the turn's range, closed by the
// footprint; the margin grows the zone all round; and two zones that reach
// over each other share ground.
TEST(MachineZonesTest, PlacedZonesFollowTheTurnsRangeAndGrowByTheMargin) {
    OffscreenContext::shared().makeCurrent(1, 1);
    Excavator excavator("Excavator", 40, 10, 90, 0, 45, 100, 50);
    TruckCrane crane("TruckCrane", 0, 0, 0, 0, 20, 1.5f, 2.5f, 4);
    SiteGeometry geometry;
    const std::vector<PosedMachine>& posed = geometry.pose({&excavator, &crane});

    const MachineZones craneZones = MachineZones::of(crane, *posed[1].shape);
    EXPECT_TRUE(craneZones.fullTurn);
    const MachineZones::Placed craneAt = craneZones.place(crane, MachineFootprint::of(posed[1]));
    ASSERT_EQ(craneAt.reach.size(), 1u);
    for (const Point3& p : craneAt.reach[0])
        EXPECT_LE(std::hypot(p.x - craneAt.centre.x, p.z - craneAt.centre.z),
                  craneZones.reach + 1e-5);

    const MachineZones zones = MachineZones::of(excavator, *posed[0].shape);
    EXPECT_FALSE(zones.fullTurn);
    // Spin -90 to 90, from each side of the bucket, which reach alike: the
    // arc is the half turn widened by the bucket's width, evenly about the
    // arm's line at Spin 0.
    EXPECT_GT(zones.reachTo - zones.reachFrom, 3.14159265);
    EXPECT_LT(zones.reachTo - zones.reachFrom, 3.14159265 + 0.1);
    EXPECT_NEAR(zones.reachFrom + zones.reachTo, 0, 1e-4);
    const MachineFootprint footprint = MachineFootprint::of(posed[0]);
    const MachineZones::Placed at = zones.place(excavator, footprint);
    // Heading 90 turns +X to -Z: the arm sweeps the half towards -Z at
    // Spin 0, the tail the half towards +Z.
    const MachineFootprint reach{at.reach}, tail{at.tail};
    const Point3 c = at.centre;
    EXPECT_TRUE(reach.holds(c.x, c.z - zones.reach * 0.95));
    EXPECT_TRUE(reach.holds(c.x + zones.reach * 0.95, c.z - 0.5));
    EXPECT_FALSE(reach.holds(c.x, c.z + zones.reach * 0.95));
    EXPECT_TRUE(tail.holds(c.x, c.z + zones.tailSwing * 0.95));
    EXPECT_TRUE(tail.holds(c.x + zones.tailSwing * 0.6, c.z + zones.tailSwing * 0.6));
    EXPECT_FALSE(tail.holds(c.x + zones.tailSwing * 0.6, c.z - zones.tailSwing * 0.6));
    for (const std::vector<Point3>& outline : footprint.outlines)
        for (const Point3& p : outline) EXPECT_TRUE(reach.holds(p.x, p.z));

    const MachineFootprint grown{MachineZones::grown(at.reach, 2)};
    EXPECT_TRUE(grown.holds(c.x, c.z - zones.reach - 1.9));
    EXPECT_FALSE(grown.holds(c.x, c.z - zones.reach - 2.1));
    EXPECT_NEAR(grown.area() - reach.area(), 0, reach.area());

    EXPECT_FALSE(MachineZones::overlap(at.reach, craneAt.reach).empty());
    EXPECT_TRUE(
        MachineZones::overlap(
            at.tail, MachineZones::grown({{{500, 0, 500}, {501, 0, 500}, {501, 0, 501}}}, 1))
            .empty());
}

// The excavator's two bucket sides reach equally far, to the last bit of a
// float: nudged by one float step one way or the other, so that either
// side comes out farthest, the arcs are the ones the drawn shape gives.
TEST(MachineZonesTest, ArcsAreTheSameWhicheverTiedCornerWins) {
    OffscreenContext::shared().makeCurrent(1, 1);
    Excavator excavator("Excavator", 40, 10, 90, 0, 45, 100, 50);
    SiteGeometry geometry;
    const MachineShape& shape = *geometry.pose({&excavator})[0].shape;
    const MachineZones drawn = MachineZones::of(excavator, shape);

    for (const float towards : {INFINITY, -INFINITY}) {
        SCOPED_TRACE(towards);
        MachineShape nudged = shape;
        for (PartShape& part : nudged.parts)
            for (Point3& c : part.corners)
                for (double* v : {&c.x, &c.y, &c.z}) *v = std::nextafter(float(*v), towards);
        const MachineZones zones = MachineZones::of(excavator, nudged);
        EXPECT_NEAR(zones.reach, drawn.reach, 1e-5);
        EXPECT_NEAR(zones.tailSwing, drawn.tailSwing, 1e-5);
        EXPECT_NEAR(zones.reachFrom, drawn.reachFrom, 1e-5);
        EXPECT_NEAR(zones.reachTo, drawn.reachTo, 1e-5);
        EXPECT_NEAR(zones.tailFrom, drawn.tailFrom, 1e-5);
        EXPECT_NEAR(zones.tailTo, drawn.tailTo, 1e-5);
    }
}

}  // namespace

// An area's hatch: lines at 45 degrees, the spacing apart and counted from
// x - z = 0, each cut at the area's edge (so its middle is inside and a step
// past either end is not), and together as long as the area over the
// spacing. A notch is cut round: its lines come in two pieces.
TEST(MachineZonesTest, HatchLinesCrossTheAreaAtTheSpacingAndStopAtItsEdge) {
    const GroundOutlines square{{{10, 0, 5}, {30, 0, 5}, {30, 0, 25}, {10, 0, 25}}};
    const GroundOutlines notched{{{0, 0, 0},
                                  {20, 0, 0},
                                  {20, 0, 20},
                                  {12, 0, 20},
                                  {12, 0, 4},
                                  {8, 0, 4},
                                  {8, 0, 20},
                                  {0, 0, 20}}};
    const struct {
        const char* name;
        GroundOutlines area;
        double spacing;
    } cases[] = {{"square", square, 1.5}, {"notched", notched, 1}, {"fine", square, 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MachineFootprint area{c.area};
        const auto lines = MachineZones::hatch(c.area, c.spacing);
        ASSERT_FALSE(lines.empty());
        double length = 0;
        for (const auto& [a, b] : lines) {
            EXPECT_NEAR(std::fabs(b.x - a.x), std::fabs(b.z - a.z), 1e-5);
            const double across = (a.x - a.z) / (c.spacing * std::sqrt(2.0));
            EXPECT_NEAR(across, std::round(across), 1e-5);
            EXPECT_TRUE(area.holds((a.x + b.x) / 2, (a.z + b.z) / 2));
            const double dx = (b.x - a.x) * 0.01, dz = (b.z - a.z) * 0.01;
            EXPECT_FALSE(area.holds(a.x - dx, a.z - dz));
            EXPECT_FALSE(area.holds(b.x + dx, b.z + dz));
            length += std::hypot(b.x - a.x, b.z - a.z);
        }
        EXPECT_NEAR(length, area.area() / c.spacing, 0.1 * area.area() / c.spacing);
    }
    EXPECT_TRUE(MachineZones::hatch(square, 0).empty());
    EXPECT_TRUE(MachineZones::hatch({}, 1).empty());
}
