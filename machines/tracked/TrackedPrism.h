#ifndef MOUNDRY_MACHINES_TRACKED_TRACKEDPRISM_H
#define MOUNDRY_MACHINES_TRACKED_TRACKEDPRISM_H

#include "render/ProfilePrism.h"

#include <cstddef>

// The prism routines of the crawler machines, over the shared outline faces
// and side quads. A crawler's solid is an outline pushed out between two
// planes zFirst and zSecond; its two end faces carry axis normals, its side
// faces either one normal for the whole solid or one per edge.

// The two end faces: the outline at zFirst, then at zSecond, each with the
// normal (0, 0, +-normalLength) that points away from the other face.
void drawPrismCaps(const ProfileOutline& outline, double zFirst, double zSecond,
                   double normalLength);

// The side faces on edges 0 to sideCount - 1 in turn, each from zFirst to
// zSecond, all with the normal (normalX, normalY, 0). A sideCount short of
// the outline's point count leaves the last edges open.
void drawPrismSides(const ProfileOutline& outline, int sideCount, double zFirst, double zSecond,
                    double normalX, double normalY);

// The directions the side faces of a solid look in, one per outline edge, as
// two parallel tables (x, y) beside the outline they belong to.
struct EdgeDirections {
    template <std::size_t N>
    constexpr EdgeDirections(const double (&xs)[N], const double (&ys)[N]) : x(xs), y(ys) {}

    const double* x;
    const double* y;
};

// As above, but the face on edge i gets the normal
// normalLength * (directions.x[i], directions.y[i], 0).
void drawPrismSides(const ProfileOutline& outline, int sideCount, double zFirst, double zSecond,
                    const EdgeDirections& directions, double normalLength);

#endif
