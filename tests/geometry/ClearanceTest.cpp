/*
 * Checks the clearance code against a slow reference that measures triangle against triangle, and
 * checks part names, posed shapes and ray hits. The reference turns posed machines into world
 * triangles, finds the least distance between two sets of them, and gives 0 where an edge of one
 * passes through another. The fixture owns the machines and makes a GL context current before a
 * test body reads shapes. Tests change a machine's parameters first and pose it afterwards, since
 * a posed machine stands for the parameters at the time it was read.
 */
#include "app/SiteRoster.h"
#include "geometry/MachineClearance.h"
#include "geometry/SiteShapes.h"
#include "machines/Machine.h"
#include "picture/OffscreenContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// --- A brute-force reference: every triangle against every triangle. ---

struct V {
    double x, y, z;
};
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V operator*(double s, V a) {
    return {s * a.x, s * a.y, s * a.z};
}
double dot(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V cross(V a, V b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(V a) {
    return std::sqrt(dot(a, a));
}

// The point of triangle abc nearest p (by regions of the triangle).
V nearestOnTriangle(V p, V a, V b, V c) {
    const V ab = b - a, ac = c - a, ap = p - a;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    // Both projections at or below zero put p behind a along both edges, so the corner itself is
    // nearest. The tests for b and c work alike.
    if (d1 <= 0 && d2 <= 0) return a;
    const V bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc is the unscaled weight of c; at or below zero, p lies beyond edge ab. With a = (0,0,0), b
    // = (4,0,0), c = (0,4,0) and p = (1,-2,0), d1 = 4, d3 = -12 and vc = -128, so the answer is a
    // + 4/16 of ab, which is (1,0,0).
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + (d1 / (d1 - d3)) * ab;
    const V cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + (d2 / (d2 - d6)) * ac;
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b);
    // Here p projects inside the triangle, and the weights divided by their sum give the foot of
    // the perpendicular. For the same triangle and p = (1,1,5), va = 128 and vb = vc = 64, so the
    // result is (1,1,0).
    const double denom = 1 / (va + vb + vc);
    return a + (vb * denom) * ab + (vc * denom) * ac;
}

// Finds the parameters s and t, each from 0 to 1, of the nearest points on the two segments. A
// squared length under 1e-18 counts as a point, which keeps the divisions by a and e away from
// zero.
double segmentSegment(V p1, V q1, V p2, V q2) {
    const V d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    double s = 0, t = 0;
    if (a < 1e-18 && e < 1e-18) return length(r);
    if (a < 1e-18) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e < 1e-18) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot(d1, d2), denom = a * e - b * b;
            // Parallel segments have no single nearest pair, so s starts at 0 and t is worked out
            // from it.
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0;
            t = (b * s + f) / e;
            // Once t is held at an end, the earlier s no longer fits and must be found again for
            // that end. From (0,0,0)-(4,0,0) to (1,2,0)-(4,5,0), s is first clamped to 0 and t
            // comes out as -0.5; with t = 0, s becomes 4/16 and the distance is 2.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return length((p1 + s * d1) - (p2 + t * d2));
}

bool segmentCrossesTriangle(V p, V q, V a, V b, V c) {
    const V n = cross(b - a, c - a);
    const double dp = dot(p - a, n), dq = dot(q - a, n);
    // dp == dq covers a segment parallel to the plane or lying in it, and avoids dividing by zero
    // below. A segment in the plane is left to the distance tests in triangleTriangle.
    if ((dp > 0 && dq > 0) || (dp < 0 && dq < 0) || dp == dq) return false;
    const V x = p + (dp / (dp - dq)) * (q - p);
    // The point where the segment meets the plane is within the triangle when its nearest triangle
    // point is itself, give or take rounding.
    return length(x - nearestOnTriangle(x, a, b, c)) < 1e-12;
}

double triangleTriangle(const V* s, const V* t) {
    // Crossing has to be tested first: an edge can pierce the middle of a face while every corner
    // and edge distance is still above zero.
    for (int i = 0; i < 3; ++i)
        if (segmentCrossesTriangle(s[i], s[(i + 1) % 3], t[0], t[1], t[2]) ||
            segmentCrossesTriangle(t[i], t[(i + 1) % 3], s[0], s[1], s[2]))
            return 0;
    double best = std::numeric_limits<double>::infinity();
    // Triangles that do not cross are nearest either at a corner of one and the face of the other
    // or between two edges, so six corner tests and nine edge pairs are enough.
    for (int i = 0; i < 3; ++i) {
        best = std::min(best, length(s[i] - nearestOnTriangle(s[i], t[0], t[1], t[2])));
        best = std::min(best, length(t[i] - nearestOnTriangle(t[i], s[0], s[1], s[2])));
        for (int j = 0; j < 3; ++j)
            best = std::min(best, segmentSegment(s[i], s[(i + 1) % 3], t[j], t[(j + 1) % 3]));
    }
    return best;
}

// The centre and radius describe a sphere that encloses the triangle, used to pass over distant
// pairs cheaply.
struct WorldTriangle {
    V corner[3];
    V centre;
    double radius;
};

std::vector<WorldTriangle> worldTriangles(const PosedMachine& machine) {
    std::vector<WorldTriangle> triangles;
    for (std::size_t i = 0; i < machine.shape->parts.size(); ++i) {
        const std::vector<Point3> corners = machine.worldCorners(i);
        // Corners come as a flat list, three in a row to a triangle.
        for (std::size_t k = 0; k < corners.size(); k += 3) {
            WorldTriangle t;
            for (int c = 0; c < 3; ++c)
                t.corner[c] = {corners[k + c].x, corners[k + c].y, corners[k + c].z};
            t.centre = (1.0 / 3) * (t.corner[0] + t.corner[1] + t.corner[2]);
            t.radius = 0;
            for (const V& c : t.corner) t.radius = std::max(t.radius, length(c - t.centre));
            triangles.push_back(t);
        }
    }
    return triangles;
}

// Every pair of triangles, passing over only pairs whose spheres lie
// farther apart than the least distance found.
double bruteForceDistance(const PosedMachine& a, const PosedMachine& b) {
    const std::vector<WorldTriangle> ta = worldTriangles(a), tb = worldTriangles(b);
    double best = std::numeric_limits<double>::infinity();
    for (const WorldTriangle& s : ta)
        for (const WorldTriangle& t : tb) {
            // The spheres give a lower bound, so skipping cannot lose the minimum. Centres 10
            // apart with radii 2 and 3 leave at least 5, so the pair is passed over once best is 5
            // or less. Overlapping spheres give a negative bound and are always measured.
            if (length(s.centre - t.centre) - s.radius - t.radius >= best) continue;
            best = std::min(best, triangleTriangle(s.corner, t.corner));
        }
    return best;
}

// The least distance from p to the machine's triangles.
double pointDistance(const PosedMachine& machine, const Point3& p) {
    double best = std::numeric_limits<double>::infinity();
    const V q{p.x, p.y, p.z};
    for (const WorldTriangle& t : worldTriangles(machine))
        best =
            std::min(best, length(q - nearestOnTriangle(q, t.corner[0], t.corner[1], t.corner[2])));
    return best;
}

// --- The site's machines in a context of their own. ---

class ClearanceTest : public ::testing::Test {
protected:
    ClearanceTest() : machines(createSiteMachines()) {
        OffscreenContext::shared().makeCurrent(1, 1);
        for (auto& m : machines) site.push_back(m.get());
    }

    // Throws for an unknown name, so a misspelt machine fails the test instead of yielding a null
    // reference.
    Machine& machine(const std::string& name) {
        for (Machine* m : site)
            if (m->name == name) return *m;
        throw std::logic_error("no machine " + name);
    }

    // Every parameter somewhere in its slider's range, the machines on a
    // square of `spread` world units.
    void randomPose(std::mt19937& random, float spread) {
        for (Machine* m : site) {
            for (std::size_t p = 0; p < m->parameters.size(); ++p) {
                auto range = m->parameterRanges[p];
                // The first two parameters are the position along X and Z and the third is the
                // heading, so they take ranges of their own. A spread of 120 places machines from
                // -60 to 60 on both axes.
                if (p < 2) range = {-spread / 2, spread / 2};
                if (p == 2) range = {0, 360};
                m->parameters[p] =
                    std::uniform_real_distribution<float>(range.first, range.second)(random);
            }
        }
    }

    std::vector<std::unique_ptr<Machine>> machines;
    // Borrowed pointers in the order of machines. Poses come back in this order too, and tests
    // below take index 1 as the excavator and index 2 as the dump truck.
    std::vector<Machine*> site;
    SiteShapes shapes;
};

TEST_F(ClearanceTest, EachMachineHasItsNamedParts) {
    // The lists are compared whole, so the order of parts and the number of repeated wheels matter
    // as well as the names.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Bulldozer", {"Body", "Tracks", "Push arms", "Blade"}},
        {"Excavator", {"Tracks", "House", "Cab", "Boom", "Stick", "Bucket"}},
        {"DumpTruck", {"Chassis", "Bed", "Wheel", "Wheel", "Wheel", "Wheel", "Wheel", "Wheel"}},
        {"TruckCrane",
         {"Chassis", "Turntable", "Boom", "Boom section 1", "Boom section 2", "Hook block", "Wheel",
          "Wheel", "Wheel", "Wheel", "Wheel", "Wheel", "Wheel", "Wheel", "Wheel", "Wheel"}},
    };
    for (const auto& [name, parts] : expected) {
        std::vector<std::string> found;
        for (const PartShape& part : shapes.shapeOf(machine(name)).parts)
            found.push_back(part.name);
        EXPECT_EQ(found, parts) << name;
    }
}

// The shape read once and moved by a pose lands where a fresh reading of
// the machine drawn in that pose puts every triangle.
TEST_F(ClearanceTest, APoseOnlyMovesThePartsReadOnce) {
    std::vector<PosedMachine> before = shapes.pose(site);
    std::mt19937 random(7);
    randomPose(random, 200);
    for (Machine* m : site) {
        const MachineShape& once = shapes.shapeOf(*m);
        const MachineShape fresh = MachineShape::capture(*m);
        // Each shape is paired with poses read for that same shape, since the two readings were
        // made with the machine in different poses.
        const PosedMachine moved{&once, readPartPoses(*m, once)};
        const PosedMachine redrawn{&fresh, readPartPoses(*m, fresh)};
        const std::vector<WorldTriangle> a = worldTriangles(moved), b = worldTriangles(redrawn);
        // The loop below indexes both lists by the size of the first, so a mismatch must stop the
        // test here. Triangles are matched by position, which also requires both readings to list
        // them in the same order.
        ASSERT_EQ(a.size(), b.size()) << m->name;
        double worst = 0;
        for (std::size_t t = 0; t < a.size(); ++t)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, length(a[t].corner[c] - b[t].corner[c]));
        EXPECT_LT(worst, 1e-4) << m->name;
    }
}

TEST_F(ClearanceTest, DistancesAgreeWithEveryPairOfTriangles) {
    std::mt19937 random(2026);
    // Counts the pairs whose nearest points were checked; the final expectation stops the test
    // from passing when every pair clashed.
    int near = 0;
    for (int round = 0; round < 6; ++round) {
        randomPose(random, 120);
        const std::vector<PosedMachine> posed = shapes.pose(site);
        for (std::size_t i = 0; i < posed.size(); ++i)
            for (std::size_t j = i + 1; j < posed.size(); ++j) {
                const Clearance c = clearanceBetween(posed[i], posed[j]);
                const double reference = bruteForceDistance(posed[i], posed[j]);
                EXPECT_NEAR(c.distance, reference, 1e-4) << site[i]->name << " / " << site[j]->name;
                // A clash is real; crossing surfaces are a clash (the two
                // may differ where the surfaces come within rounding).
                if (c.clash) {
                    EXPECT_EQ(reference, 0);
                }
                // A reference of 0 without a reported clash is accepted, as long as the distance
                // itself agrees within 1e-4.
                if (reference > 1e-4) {
                    EXPECT_FALSE(c.clash);
                }
                if (c.clash) continue;
                ++near;
                // The nearest points lie on the two machines, that far apart.
                EXPECT_NEAR(pointDistance(posed[i], c.nearest[0]), 0, 1e-4);
                EXPECT_NEAR(pointDistance(posed[j], c.nearest[1]), 0, 1e-4);
                // With the two checks above, this shows that the reported distance is reached by
                // an actual pair of points on the machines.
                const double dx = c.nearest[0].x - c.nearest[1].x,
                             dy = c.nearest[0].y - c.nearest[1].y,
                             dz = c.nearest[0].z - c.nearest[1].z;
                EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), c.distance, 1e-4);
            }
    }
    EXPECT_GT(near, 0);
}

TEST_F(ClearanceTest, TwoMachinesInOnePlaceClash) {
    Machine& excavator = machine("Excavator");
    Machine& truck = machine("DumpTruck");
    // Only the position is copied; the heading and the joints of both machines stay as they were.
    truck.parameters[0] = excavator.parameters[0];
    truck.parameters[1] = excavator.parameters[1];
    const std::vector<PosedMachine> posed = shapes.pose(site);
    const Clearance c = clearanceBetween(posed[1], posed[2]);
    EXPECT_TRUE(c.clash);
    EXPECT_EQ(c.distance, 0);
    EXPECT_EQ(c.parts[0], "Tracks");
    EXPECT_EQ(c.parts[1], "Chassis");

    // Stopped at the first crossing pair, it is still a clash, of one pair
    // of parts among those that clash.
    const Clearance first = clearanceBetween(posed[1], posed[2], HUGE_VAL, ClashParts::First);
    EXPECT_TRUE(first.clash);
    EXPECT_EQ(first.distance, 0);
    // clashing holds indices into a machine's parts, while parts holds a name. Machine m of the
    // result is posed[m + 1], because posed[1] was passed first.
    for (int m = 0; m < 2; ++m) {
        ASSERT_EQ(first.clashing[m].size(), 1u) << m;
        EXPECT_NE(std::find(c.clashing[m].begin(), c.clashing[m].end(), first.clashing[m][0]),
                  c.clashing[m].end())
            << m;
        EXPECT_EQ(first.parts[m], posed[m + 1].shape->parts[first.clashing[m][0]].name) << m;
    }
}

TEST_F(ClearanceTest, MachinesFarApart) {
    // Two bulldozers facing the same way, one 5,000 units along X from the
    // other: apart by a little more than the distance less the machine's
    // length along X (its foremost and rearmost points are not level).
    Machine& dozer = machine("Bulldozer");
    const MachineShape& shape = shapes.shapeOf(dozer);
    dozer.parameters = {0, 0, 0, 30};
    // This pose must be read before X changes below; both posed machines share one shape and
    // differ only in their part poses.
    const PosedMachine here{&shape, readPartPoses(dozer, shape)};
    dozer.parameters[0] = 5000;
    const PosedMachine there{&shape, readPartPoses(dozer, shape)};
    double low = 1e9, high = -1e9;
    for (const WorldTriangle& t : worldTriangles(here))
        for (const V& c : t.corner) low = std::min(low, c.x), high = std::max(high, c.x);
    const Clearance c = clearanceBetween(here, there);
    EXPECT_FALSE(c.clash);
    // The gap along X is a lower bound on the distance. If the machine reached from -10 to 12, the
    // gap would be 5000 - 22 = 4978, and the sideways offset between the end points may add a
    // little.
    EXPECT_GE(c.distance, 5000 - (high - low) - 1e-4);
    EXPECT_LT(c.distance, 5000 - (high - low) + 0.1);
    EXPECT_NEAR(c.distance, bruteForceDistance(here, there), 1e-4);
}

TEST_F(ClearanceTest, ARayMeetsTheFirstPartOnItsWay) {
    Machine& excavator = machine("Excavator");
    const std::vector<PosedMachine> posed = shapes.pose(site);
    const PosedMachine& e = posed[1];
    // Straight down on the machine's centre: the house's top, 4.1 model units
    // (16.4 world units) up.
    const float x = excavator.parameters[0], z = excavator.parameters[1];
    RayHit down = rayHit(e, {x, 100, z}, {0, -1, 0});
    // The part and distance are only worth reading after a hit, so a miss ends the test.
    ASSERT_TRUE(down.hit);
    EXPECT_EQ(down.part, "House");
    // The direction has unit length, so along is a distance in world units: a top at 16.4 is met
    // after 83.6.
    EXPECT_NEAR(100 - down.along, 4 * 4.1, 1e-4);
    // Along the ground beside it, and away from it: nothing.
    EXPECT_FALSE(rayHit(e, {x, 100, z}, {0, 1, 0}).hit);
    // This ray keeps to an X 500 units from the machine's centre, so it passes well to the side.
    EXPECT_FALSE(rayHit(e, {x + 500, 1, z}, {0, 0, 1}).hit);
}

}  // namespace
