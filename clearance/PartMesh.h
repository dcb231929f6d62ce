#ifndef MOUNDRY_CLEARANCE_PARTMESH_H
#define MOUNDRY_CLEARANCE_PARTMESH_H

#include "clearance/MachineShape.h"

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/AABB.h>

#include <memory>
#include <vector>

// A part's triangles as the collision library holds them: a tree of oriented
// boxes and swept spheres over the triangles, built once, in the part's frame.
class PartMesh {
public:
    explicit PartMesh(const std::vector<Point3>& corners);

    fcl::BVHModel<fcl::AABBd> model;
};

std::shared_ptr<const PartMesh> buildPartMesh(const std::vector<Point3>& corners);

#endif
