#ifndef MOUNDRY_MACHINES_WHEELED_TRUCKPRISM_H
#define MOUNDRY_MACHINES_WHEELED_TRUCKPRISM_H

#include "render/ProfilePrism.h"

#include <cstddef>

// The directions of a truck prism's side faces, one per outline edge starting
// at point 0, as two parallel tables (x, y). A table shorter than the outline
// leaves the outline's last edges without a side: that is how the trucks get
// their open tops, undersides and boom ends.
struct SideNormals {
    template <std::size_t N>
    constexpr SideNormals(const double (&xs)[N], const double (&ys)[N])
        : x(xs), y(ys), count(int(N)) {}

    const double* x;
    const double* y;
    int count;
};

// The order in which a side quad lists its four corners. No face culling is
// used, so the two look the same; each member keeps the order it was built
// with so the vertex stream stays as designed.
enum class SideOrder {
    MinusDepthFirst,  // (Pi, -d), (Pi, +d), (Pi+1, +d), (Pi+1, -d): chassis, bed, turntable
    PlusDepthFirst,   // (Pi, +d), (Pi, -d), (Pi+1, -d), (Pi+1, +d): boom, boom sections, hook
};

// A truck body part: `outline` pushed out between z = +halfDepth and
// z = -halfDepth, in the current colour.
// 1. The face at +halfDepth with the normal (0, 0, normalLength).
// 2. The face at -halfDepth with the normal (0, 0, -normalLength).
// 3. One side quad for each of the first normals.count edges (the edge after
//    the last point returns to point 0), with the normal
//    normalLength * (normals.x[i], normals.y[i], 0).
// The normals are not renormalised anywhere, so normalLength shows in the
// shading: the trucks pass 3, which the frame's scale of 4 brings to 0.75.
void drawTruckPrism(const ProfileOutline& outline, const SideNormals& normals, double halfDepth,
                    SideOrder order, double normalLength);

#endif
