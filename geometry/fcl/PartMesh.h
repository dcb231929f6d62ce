#ifndef MOUNDRY_GEOMETRY_FCL_PARTMESH_H
#define MOUNDRY_GEOMETRY_FCL_PARTMESH_H

#include "geometry/MachineShape.h"

#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/geometry/shape/convex.h>
#include <fcl/math/bv/OBBRSS.h>

#include <memory>
#include <vector>

// A part's triangles as the collision library holds them: a tree of
// oriented boxes and swept rectangles over the triangles, built once, in the
// part's frame. The library measures such trees where they stand; a tree of
// boxes along the axes it would copy and refit in the world at every query,
// which made moundry --check of the dig-and-dump example 1.4 times slower.
//
// A piece's mesh (MachineShape::pieces) holds the convex hull of its corners
// too, every corner once. The hull is given no faces: the library then finds
// its extreme points by looking at every corner, which holds for any set of
// points, where walking from face to face would need the true hull's faces.
class PartMesh {
public:
    explicit PartMesh(const std::vector<Point3>& corners, bool withHull = false);

    fcl::BVHModel<fcl::OBBRSSd> model;
    std::vector<fcl::Vector3d> points;   // with the hull: every corner once
    std::unique_ptr<fcl::Convexd> hull;  // or none
};

#endif
