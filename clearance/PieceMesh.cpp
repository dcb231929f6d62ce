#include "clearance/PieceMesh.h"

#include <array>
#include <cmath>
#include <set>

namespace {

// Each corner once: corners that meet are the same point to a millionth.
std::vector<fcl::Vector3d> cornersOnce(const std::vector<Point3>& corners) {
    std::set<std::array<long long, 3>> seen;
    std::vector<fcl::Vector3d> points;
    for (const Point3& c : corners)
        if (seen.insert({std::llround(c.x * 1e6), std::llround(c.y * 1e6), std::llround(c.z * 1e6)})
                .second)
            points.emplace_back(c.x, c.y, c.z);
    return points;
}

}  // namespace

// The hull is given no faces: the library then finds its extreme points by
// looking at every point, which holds for any set of points, where walking
// from face to face would need the faces of the true hull.
PieceMesh::PieceMesh(const std::vector<Point3>& corners)
    : triangles(corners),
      points(cornersOnce(corners)),
      hull(std::make_shared<const std::vector<fcl::Vector3d>>(points), 0,
           std::make_shared<const std::vector<int>>()) {
}
