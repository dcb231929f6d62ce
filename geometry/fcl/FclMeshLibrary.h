/*
 * Measures contacts and distances between posed triangle meshes with FCL, with convex hulls as a
 * shortcut that may settle a distance without the trees.
 */
#ifndef MOUNDRY_GEOMETRY_FCL_FCLMESHLIBRARY_H
#define MOUNDRY_GEOMETRY_FCL_FCLMESHLIBRARY_H

#include "geometry/MeshLibrary.h"

// The clearance module's MeshLibrary, over the collision library FCL.
class FclMeshLibrary : public MeshLibrary {
public:
    std::shared_ptr<const PartMesh> build(const std::vector<Point3>& corners) const override;
    Contacts collide(const PartMesh& a, const RigidPose& poseA, const PartMesh& b,
                     const RigidPose& poseB, std::size_t most) const override;
    // Finds only what is nearer than `below`; otherwise the distance returned is `below` itself.
    Distance distance(const PartMesh& a, const RigidPose& poseA, const PartMesh& b,
                      const RigidPose& poseB, double below) const override;
    std::shared_ptr<const PartMesh> buildPiece(const std::vector<Point3>& corners) const override;
    // Both meshes must come from buildPiece(), since build() makes no hull.
    HullDistance hullDistance(const PartMesh& a, const RigidPose& poseA, const PartMesh& b,
                              const RigidPose& poseB, double below) const override;
};

#endif
