#ifndef MOUNDRY_CLEARANCE_FCL_PARTMESH_H
#define MOUNDRY_CLEARANCE_FCL_PARTMESH_H

#include "clearance/MachineShape.h"

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>

#include <vector>

// A part's triangles as the collision library holds them: a tree of
// oriented boxes and swept rectangles over the triangles, built once, in the
// part's frame. The library measures such trees where they stand; a tree of
// boxes along the axes it would copy and refit in the world at every query,
// which made moundry --check of the dig-and-dump example 1.4 times slower.
class PartMesh {
public:
    explicit PartMesh(const std::vector<Point3>& corners);

    fcl::BVHModel<fcl::OBBRSSd> model;
};

#endif
