#include "geometry/fcl/PartMesh.h"

#include <array>
#include <cmath>
#include <set>

PartMesh::PartMesh(const std::vector<Point3>& corners, bool withHull) {
    // Split at the median rather than the mean: the wheels' triangles crowd
    // round their rims, and the trees come out better balanced.
    model.bv_splitter.reset(
        new fcl::detail::BVSplitter<fcl::OBBRSSd>(fcl::detail::SPLIT_METHOD_MEDIAN));
    model.beginModel(int(corners.size() / 3), int(corners.size()));
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Point3& a = corners[i];
        const Point3& b = corners[i + 1];
        const Point3& c = corners[i + 2];
        model.addTriangle(fcl::Vector3d(a.x, a.y, a.z), fcl::Vector3d(b.x, b.y, b.z),
                          fcl::Vector3d(c.x, c.y, c.z));
    }
    model.endModel();

    if (!withHull) return;
    // Corners that meet are the same point to a millionth.
    std::set<std::array<long long, 3>> seen;
    for (const Point3& c : corners)
        if (seen.insert({std::llround(c.x * 1e6), std::llround(c.y * 1e6), std::llround(c.z * 1e6)})
                .second)
            points.emplace_back(c.x, c.y, c.z);
    hull =
        std::make_unique<fcl::Convexd>(std::make_shared<const std::vector<fcl::Vector3d>>(points),
                                       0, std::make_shared<const std::vector<int>>());
}
