#ifndef MOUNDRY_CLEARANCE_PARTMESH_H
#define MOUNDRY_CLEARANCE_PARTMESH_H

#include "clearance/MachineShape.h"

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/AABB.h>

#include <memory>
#include <vector>

// A part's triangles as the collision library holds them: a tree of boxes
// over the triangles, built once, in the part's frame. Boxes along the axes
// answer the machines' distances two to five times faster than the
// library's oriented boxes with swept spheres, as measured on the site's
// machines (the wheels' many thin triangles suit them).
class PartMesh {
public:
    explicit PartMesh(const std::vector<Point3>& corners);

    fcl::BVHModel<fcl::AABBd> model;
};

std::shared_ptr<const PartMesh> buildPartMesh(const std::vector<Point3>& corners);

#endif
