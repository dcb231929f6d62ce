/*
 * Answers collision and distance queries between two triangle trees through FCL, and turns its
 * results into plain points and triangle indices. Each mesh stays in its own frame and comes with
 * a pose, made into an FCL transform for the query.
 */
#include "clearance/fcl/FclMeshLibrary.h"

#include "clearance/fcl/PartMesh.h"

#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/distance.h>

#include <limits>

namespace {

// The rotation is read column by column: column 1, row 2 is rotation[5].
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

}  // namespace

std::shared_ptr<const PartMesh> FclMeshLibrary::build(const std::vector<Point3>& corners) const {
    return std::make_shared<const PartMesh>(corners);
}

MeshLibrary::Contacts FclMeshLibrary::collide(const PartMesh& a, const RigidPose& poseA,
                                              const PartMesh& b, const RigidPose& poseB) const {
    const fcl::Transform3d placeA = toTransform(poseA), placeB = toTransform(poseB);
    // With no cap on contacts, the result lists the touching triangle pairs beyond the first.
    fcl::CollisionRequestd request(std::numeric_limits<std::size_t>::max());
    fcl::CollisionResultd result;
    fcl::collide(&a.model, placeA, &b.model, placeB, request, result);
    Contacts contacts;
    for (std::size_t k = 0; k < result.numContacts(); ++k) {
        const fcl::Contactd& contact = result.getContact(k);
        contacts.triangles.emplace_back(std::size_t(contact.b1), std::size_t(contact.b2));
    }
    if (!contacts.triangles.empty()) {
        // One point stands for the whole contact: halfway between the middles of the first pair's
        // triangles, each placed by its own pose first. It lies near the touch, not exactly on it.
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
    // Starting from `below` lets the search pass over boxes at least that far apart. With `below`
    // 2 and meshes 5 apart, min_distance stays 2.
    result.min_distance = below;
    fcl::distance(&a.model, toTransform(poseA), &b.model, toTransform(poseB), request, result);
    Distance found;
    found.distance = result.min_distance;
    // Nothing nearer was found: the distance returned is `below` itself, a bound and not a
    // measurement, and the nearest points and triangles are not filled in.
    if (!(result.min_distance < below)) return found;
    const fcl::Vector3d& p = result.nearest_points[0];
    const fcl::Vector3d& q = result.nearest_points[1];
    found.nearest[0] = {p.x(), p.y(), p.z()};
    found.nearest[1] = {q.x(), q.y(), q.z()};
    found.triangles[0] = std::size_t(result.b1);
    found.triangles[1] = std::size_t(result.b2);
    return found;
}

// C linkage keeps the name unmangled. The object is built at the first call and shared by later
// ones, so callers must not delete it.
extern "C" const MeshLibrary* moundryMeshLibrary() {
    static const FclMeshLibrary library;
    return &library;
}
