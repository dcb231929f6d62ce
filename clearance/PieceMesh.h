#ifndef MOUNDRY_CLEARANCE_PIECEMESH_H
#define MOUNDRY_CLEARANCE_PIECEMESH_H

#include "clearance/MachineShape.h"
#include "clearance/PartMesh.h"

#include <fcl/geometry/shape/convex.h>

#include <memory>
#include <vector>

// One connected piece of a part (the triangles that share corners with one
// another: a prism, a wheel's tyre with its rims, a hub) as the collision
// library holds it, in the frame of the body it moves with: its triangles'
// tree, and its corners, whose convex hull holds the whole piece. Built once.
class PieceMesh {
public:
    explicit PieceMesh(const std::vector<Point3>& corners);

    PartMesh triangles;
    std::vector<fcl::Vector3d> points;  // every corner once
    fcl::Convexd hull;                  // of `points`, searched point by point
};

#endif
