#include "clearance/fcl/PartMesh.h"

PartMesh::PartMesh(const std::vector<Point3>& corners) {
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
}
