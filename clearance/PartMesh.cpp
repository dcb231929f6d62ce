/*
 * Hands the corners to the collision library's tree in their given order, so triangle k comes from
 * corners 3k to 3k + 2.
 */
#include "clearance/PartMesh.h"

PartMesh::PartMesh(const std::vector<Point3>& corners) {
    model.beginModel(int(corners.size() / 3), int(corners.size()));
    // Stops before an incomplete last triple: of 7 corners, i takes 0 and 3.
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        const Point3& a = corners[i];
        const Point3& b = corners[i + 1];
        const Point3& c = corners[i + 2];
        model.addTriangle(fcl::Vector3d(a.x, a.y, a.z), fcl::Vector3d(b.x, b.y, b.z),
                          fcl::Vector3d(c.x, c.y, c.z));
    }
    model.endModel();
}

std::shared_ptr<const PartMesh> buildPartMesh(const std::vector<Point3>& corners) {
    return std::make_shared<const PartMesh>(corners);
}
