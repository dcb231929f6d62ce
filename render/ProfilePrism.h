#ifndef MOUNDRY_RENDER_PROFILEPRISM_H
#define MOUNDRY_RENDER_PROFILEPRISM_H

#include <cstddef>

// Every solid of the machines is a flat outline in its member's X-Y plane
// pushed out between two planes of constant Z: two outline faces and one side
// quad per edge. The normals are not renormalised anywhere, so the normal
// length a machine passes shows in its shading.

// A flat outline, held as two parallel tables of points, and the direction
// each of its side faces looks in, as two parallel tables of edge normals:
// normal i belongs to the edge from point i to point i + 1 (the point after
// the last is the first). A normal table shorter than the outline leaves the
// outline's last edges open (open tops, undersides, boom ends); an outline
// given without normals has its two faces only.
struct ProfileOutline {
    template <std::size_t N>
    constexpr ProfileOutline(const double (&xs)[N], const double (&ys)[N])
        : x(xs), y(ys), count(int(N)), normalX(nullptr), normalY(nullptr), sideCount(0) {}

    template <std::size_t N, std::size_t M>
    constexpr ProfileOutline(const double (&xs)[N], const double (&ys)[N],
                             const double (&normalXs)[M], const double (&normalYs)[M])
        : x(xs), y(ys), count(int(N)), normalX(normalXs), normalY(normalYs), sideCount(int(M)) {
        static_assert(M <= N, "an outline has one side per edge at most");
    }

    const double* x;
    const double* y;
    int count;
    const double* normalX;
    const double* normalY;
    int sideCount;
};

// Where a part's two faces stand along Z; the face at `first` is drawn first.
struct DepthRange {
    double first, second;
};

// The order in which a side quad lists its four corners. No face culling is
// used, so the two look the same; each part keeps the order it was built
// with so the vertex stream stays as designed.
enum class SideOrder {
    FirstDepthFirst,   // (Pi, first), (Pi, second), (Pi+1, second), (Pi+1, first)
    SecondDepthFirst,  // (Pi, second), (Pi, first), (Pi+1, first), (Pi+1, second)
};

// One part of a machine, in its member's frame and the current colour.
struct PrismPart {
    ProfileOutline outline;
    DepthRange depth;
    SideOrder order;
    double normalLength;
};

// Draws the part: its two faces (drawPrismCaps), then one side quad for each
// of the outline's edge normals, the normal of side i being
// normalLength * (normalX[i], normalY[i], 0).
void drawPrismPart(const PrismPart& part);

// The two faces: the outline at depth.first, then at depth.second, each with
// the normal (0, 0, +-normalLength) that points away from the other face.
void drawPrismCaps(const ProfileOutline& outline, const DepthRange& depth, double normalLength);

// One GL_POLYGON: every outline point at depth z, in table order, after the
// normal (0, 0, normalZ).
void drawOutlineFace(const ProfileOutline& outline, double z, double normalZ);

// One GL_POLYGON on the edge from point i to point i + 1 (the point after the
// last is the first): normal (normalX, normalY, 0), then the vertices
// (Pi, zFirst), (Pi, zSecond), (Pi+1, zSecond), (Pi+1, zFirst).
void drawOutlineSide(const ProfileOutline& outline, int i, double zFirst, double zSecond,
                     double normalX, double normalY);

#endif
