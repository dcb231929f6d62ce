#include "geometry/fcl/FclMeshLibrary.h"

#include "geometry/fcl/PartMesh.h"

#include <fcl/geometry/shape/sphere.h>
#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/detail/gjk_solver_libccd.h>
#include <fcl/narrowphase/distance.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

fcl::Transform3d toTransform(const RigidPose& pose) {
    fcl::Transform3d t = fcl::Transform3d::Identity();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) t.linear()(row, column) = pose.rotation[3 * column + row];
    t.translation() = fcl::Vector3d(pose.offset[0], pose.offset[1], pose.offset[2]);
    return t;
}

// The middle of a triangle of the tree, in the tree's frame.
fcl::Vector3d middleOf(const fcl::BVHModel<fcl::OBBRSSd>& model, int triangle) {
    const fcl::Triangle& t = model.tri_indices[triangle];
    return (model.vertices[t[0]] + model.vertices[t[1]] + model.vertices[t[2]]) / 3;
}

// Within this of each other, a bound and a distance are one figure, and a
// point lies on a piece's triangles: well under the 1e-4 units the distances
// keep to, well over the collision library's own rounding.
constexpr double Agreement = 1e-5;

// Whether the world point lies on the mesh's triangles, standing at `place`.
bool onTriangles(const PartMesh& mesh, const fcl::Transform3d& place, const fcl::Vector3d& p) {
    static const fcl::Sphered point(1e-12);
    fcl::Transform3d at = fcl::Transform3d::Identity();
    at.translation() = p;
    fcl::DistanceResultd result;
    result.min_distance = 10 * Agreement;
    fcl::distance(&mesh.model, place, &point, at, fcl::DistanceRequestd(false), result);
    return result.min_distance < Agreement;
}

// How far apart two hulls are along the line `n` from the first toward the
// second: no point of one comes nearer the other than the gap between their
// corners' spans along it.
double gapAlong(const fcl::Vector3d& n, const PartMesh& a, const fcl::Transform3d& placeA,
                const PartMesh& b, const fcl::Transform3d& placeB) {
    const fcl::Vector3d alongA = placeA.linear().transpose() * n;
    const fcl::Vector3d alongB = placeB.linear().transpose() * n;
    double farthestA = -HUGE_VAL, nearestB = HUGE_VAL;
    for (const fcl::Vector3d& c : a.points) farthestA = std::max(farthestA, alongA.dot(c));
    for (const fcl::Vector3d& c : b.points) nearestB = std::min(nearestB, alongB.dot(c));
    return (nearestB + n.dot(placeB.translation())) - (farthestA + n.dot(placeA.translation()));
}

}  // namespace

std::shared_ptr<const PartMesh> FclMeshLibrary::buildPiece(
    const std::vector<Point3>& corners) const {
    return std::make_shared<const PartMesh>(corners, true);
}

// The hulls' nearest points by GJK give a direction. When the gap between
// the pieces' spans along it meets the hulls' distance and both nearest
// points lie on the pieces' triangles, the hulls' distance is the pieces'
// (far apart, a wheel's closed tyre and a flat hub settle it nearly always).
// Otherwise the gap is still a bound below the pieces' distance, and the
// trees must settle it; they are slow to where two flat sides face each
// other from afar, since the distance then varies less over a side than the
// bounds round single triangles.
MeshLibrary::HullDistance FclMeshLibrary::hullDistance(const PartMesh& a, const RigidPose& poseA,
                                                       const PartMesh& b, const RigidPose& poseB,
                                                       double below) const {
    static const fcl::detail::GJKSolver_libccd<double> gjk;
    const fcl::Transform3d placeA = toTransform(poseA), placeB = toTransform(poseB);
    double hulls = 0;
    fcl::Vector3d p, q;
    HullDistance hull;
    if (!gjk.shapeDistance(*a.hull, placeA, *b.hull, placeB, &hulls, &p, &q) || !(hulls > 0))
        return hull;
    const double gap = gapAlong((q - p).normalized(), a, placeA, b, placeB);
    hull.lowest = std::max(gap, 0.0);
    if (gap >= below) {
        hull.settled = true;
        return hull;
    }
    if (hulls - gap < Agreement && hulls < below && onTriangles(a, placeA, p) &&
        onTriangles(b, placeB, q)) {
        hull.settled = true;
        hull.found.distance = hulls;
        hull.found.nearest[0] = {p.x(), p.y(), p.z()};
        hull.found.nearest[1] = {q.x(), q.y(), q.z()};
    }
    return hull;
}

std::shared_ptr<const PartMesh> FclMeshLibrary::build(const std::vector<Point3>& corners) const {
    return std::make_shared<const PartMesh>(corners);
}

MeshLibrary::Contacts FclMeshLibrary::collide(const PartMesh& a, const RigidPose& poseA,
                                              const PartMesh& b, const RigidPose& poseB,
                                              std::size_t most) const {
    const fcl::Transform3d placeA = toTransform(poseA), placeB = toTransform(poseB);
    fcl::CollisionRequestd request(most);
    fcl::CollisionResultd result;
    fcl::collide(&a.model, placeA, &b.model, placeB, request, result);
    Contacts contacts;
    for (std::size_t k = 0; k < result.numContacts(); ++k) {
        const fcl::Contactd& contact = result.getContact(k);
        contacts.triangles.emplace_back(std::size_t(contact.b1), std::size_t(contact.b2));
    }
    if (!contacts.triangles.empty()) {
        const fcl::Contactd& contact = result.getContact(0);
        const fcl::Vector3d meet =
            (placeA * middleOf(a.model, contact.b1) + placeB * middleOf(b.model, contact.b2)) / 2;
        contacts.meet = {meet.x(), meet.y(), meet.z()};
    }
    return contacts;
}

MeshLibrary::Distance FclMeshLibrary::distance(const PartMesh& a, const RigidPose& poseA,
                                               const PartMesh& b, const RigidPose& poseB,
                                               double below) const {
    fcl::DistanceRequestd request(true);
    fcl::DistanceResultd result;
    result.min_distance = below;
    fcl::distance(&a.model, toTransform(poseA), &b.model, toTransform(poseB), request, result);
    Distance found;
    found.distance = result.min_distance;
    if (!(result.min_distance < below)) return found;
    const fcl::Vector3d& p = result.nearest_points[0];
    const fcl::Vector3d& q = result.nearest_points[1];
    found.nearest[0] = {p.x(), p.y(), p.z()};
    found.nearest[1] = {q.x(), q.y(), q.z()};
    found.triangles[0] = std::size_t(result.b1);
    found.triangles[1] = std::size_t(result.b2);
    return found;
}

extern "C" const MeshLibrary* moundryMeshLibrary() {
    static const FclMeshLibrary library;
    return &library;
}
