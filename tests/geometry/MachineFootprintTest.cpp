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
#include <memory>
#include <vector>

namespace {

// Two triangles covering the ground rectangle from (x0, z0) to (x1, z1),
// given at a height.
void addRectangle(std::vector<Point3>& to, double x0, double z0, double x1, double z1) {
    const Point3 a{x0, 3, z0}, b{x1, 3, z0}, c{x1, 3, z1}, d{x0, 3, z1};
    to.insert(to.end(), {a, b, c, a, c, d});
}

// The signed area twice over of the triangle (a, b, p) on the ground.
double turn(const Point3& a, const Point3& b, double x, double z) {
    return (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
}

// How far inside the triangle's ground shadow the point lies (negative:
// outside), measured along the ground.
double depthInside(const Point3* t, double x, double z) {
    double least = 1e300;
    const double sign = turn(t[0], t[1], t[2].x, t[2].z) > 0 ? 1 : -1;
    for (int k = 0; k < 3; ++k) {
        const Point3& a = t[k];
        const Point3& b = t[(k + 1) % 3];
        const double length = std::hypot(b.x - a.x, b.z - a.z);
        if (length == 0) return -1;
        least = std::min(least, sign * turn(a, b, x, z) / length);
    }
    return least;
}

// A ring of four bars round an empty square, and an L: the ring's middle
// is the machine's, the L's notch is not.
TEST(MachineFootprintTest, LeavesHolesOutAndKeepsTheMachineConcave) {
    std::vector<Point3> ring;
    addRectangle(ring, 0, 0, 10, 2);
    addRectangle(ring, 0, 8, 10, 10);
    addRectangle(ring, 0, 0, 2, 10);
    addRectangle(ring, 8, 0, 10, 10);
    const MachineFootprint closed = MachineFootprint::ofTriangles(ring);
    ASSERT_EQ(closed.outlines.size(), 1u);
    EXPECT_EQ(closed.outlines[0].size(), 4u);
    EXPECT_NEAR(closed.area(), 100, 1e-6);
    EXPECT_TRUE(closed.holds(5, 5));
    for (const Point3& corner : closed.outlines[0]) EXPECT_EQ(corner.y, 0);

    std::vector<Point3> ell;
    addRectangle(ell, 0, 0, 10, 2);
    addRectangle(ell, 0, 0, 2, 10);
    const MachineFootprint concave = MachineFootprint::ofTriangles(ell);
    ASSERT_EQ(concave.outlines.size(), 1u);
    EXPECT_EQ(concave.outlines[0].size(), 6u);
    EXPECT_NEAR(concave.area(), 36, 1e-6);
    EXPECT_TRUE(concave.holds(1, 9));
    EXPECT_FALSE(concave.holds(5, 5));

    // Apart from above: two outlines. Seen edge on: nothing.
    std::vector<Point3> apart;
    addRectangle(apart, 0, 0, 1, 1);
    addRectangle(apart, 5, 5, 6, 6);
    apart.insert(apart.end(), {{20, 0, 20}, {20, 5, 20}, {21, 5, 21}});
    EXPECT_EQ(MachineFootprint::ofTriangles(apart).outlines.size(), 2u);
    EXPECT_TRUE(MachineFootprint::ofTriangles({}).outlines.empty());
}

// Against every triangle each machine draws, posed and turned on the site,
// sampled on a grid over the machine and a margin round it: a point well
// inside some triangle's shadow is in the footprint; a point that a path
// clear of every shadow joins to the grid's edge is not. The bulldozer's
// open body leaves a hole between its tracks, which the footprint covers.
TEST(MachineFootprintTest, IsTheShadowOfEverythingTheMachineDrawsWithItsHoles) {
    OffscreenContext::shared().makeCurrent(1, 1);
    std::vector<std::unique_ptr<Machine>> machines;
    machines.push_back(std::make_unique<Bulldozer>("Bulldozer", 10, -70, 30, 20));
    machines.push_back(std::make_unique<Excavator>("Excavator", 70, 10, 200, 40, 45, 100, 50));
    machines.push_back(std::make_unique<DumpTruck>("DumpTruck", -70, 0, 270, 30));
    machines.push_back(
        std::make_unique<TruckCrane>("TruckCrane", 0, 70, 120, 60, 20, 1.5f, 2.5f, 4));
    std::vector<Machine*> site;
    for (auto& machine : machines) site.push_back(machine.get());
    SiteGeometry geometry;
    const std::vector<PosedMachine>& posed = geometry.pose(site);

    for (std::size_t m = 0; m < posed.size(); ++m) {
        SCOPED_TRACE(site[m]->name);
        std::vector<Point3> corners;
        for (std::size_t part = 0; part < posed[m].poses.size(); ++part) {
            const std::vector<Point3> t = posed[m].worldCorners(part);
            corners.insert(corners.end(), t.begin(), t.end());
        }
        const MachineFootprint footprint = MachineFootprint::of(posed[m]);
        ASSERT_FALSE(footprint.outlines.empty());
        double x0 = 1e300, x1 = -1e300, z0 = 1e300, z1 = -1e300;
        for (const Point3& p : corners) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
        }
        constexpr int Steps = 120;
        constexpr double Beside = 1e-3;
        const double stepX = (x1 - x0) / (Steps - 4), stepZ = (z1 - z0) / (Steps - 4);
        auto at = [&](int i, int k) {
            return Point3{x0 + (i - 2) * stepX, 0, z0 + (k - 2) * stepZ};
        };
        std::vector<double> deepest((Steps + 1) * (Steps + 1), -1e300);
        for (int i = 0; i <= Steps; ++i)
            for (int k = 0; k <= Steps; ++k) {
                const Point3 p = at(i, k);
                for (std::size_t t = 0; t + 2 < corners.size(); t += 3)
                    deepest[i * (Steps + 1) + k] =
                        std::max(deepest[i * (Steps + 1) + k], depthInside(&corners[t], p.x, p.z));
            }
        // Out: reached from the grid's edge through points clear of every shadow.
        std::vector<char> out((Steps + 1) * (Steps + 1), 0);
        std::vector<std::pair<int, int>> reach{{0, 0}};
        out[0] = 1;
        while (!reach.empty()) {
            const auto [i, k] = reach.back();
            reach.pop_back();
            const int next[4][2] = {{i + 1, k}, {i - 1, k}, {i, k + 1}, {i, k - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] > Steps || n[1] > Steps) continue;
                const int index = n[0] * (Steps + 1) + n[1];
                if (out[index] || deepest[index] >= -Beside) continue;
                out[index] = 1;
                reach.push_back({n[0], n[1]});
            }
        }
        int inside = 0, enclosed = 0;
        for (int i = 0; i <= Steps; ++i)
            for (int k = 0; k <= Steps; ++k) {
                const int index = i * (Steps + 1) + k;
                const Point3 p = at(i, k);
                if (deepest[index] > Beside) {
                    ++inside;
                    EXPECT_TRUE(footprint.holds(p.x, p.z)) << p.x << ", " << p.z;
                } else if (out[index]) {
                    EXPECT_FALSE(footprint.holds(p.x, p.z)) << p.x << ", " << p.z;
                } else if (deepest[index] < -Beside) {
                    enclosed += footprint.holds(p.x, p.z);
                }
            }
        EXPECT_GT(inside, Steps);
        if (m == 0) {
            EXPECT_GT(enclosed, 0);
        }
    }
}

}  // namespace
