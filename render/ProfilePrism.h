#ifndef MOUNDRY_RENDER_PROFILEPRISM_H
#define MOUNDRY_RENDER_PROFILEPRISM_H

#include <cstddef>

// A flat outline in a member's X-Y plane, held as two parallel tables of
// points. Every solid of the machines is such an outline pushed out between
// two planes of constant Z: two outline faces and one side quad per edge.
struct ProfileOutline {
    template <std::size_t N>
    constexpr ProfileOutline(const double (&xs)[N], const double (&ys)[N])
        : x(xs), y(ys), count(int(N)) {}

    const double* x;
    const double* y;
    int count;
};

// One GL_POLYGON: every outline point at depth z, in table order, after the
// normal (0, 0, normalZ).
void drawOutlineFace(const ProfileOutline& outline, double z, double normalZ);

// One GL_POLYGON on the edge from point i to point i + 1 (the point after the
// last is the first): normal (normalX, normalY, 0), then the vertices
// (Pi, zFirst), (Pi, zSecond), (Pi+1, zSecond), (Pi+1, zFirst).
void drawOutlineSide(const ProfileOutline& outline, int i, double zFirst, double zSecond,
                     double normalX, double normalY);

#endif
