#ifndef MOUNDRY_RENDER_POINT3_H
#define MOUNDRY_RENDER_POINT3_H

// A point or a direction in the world, or in a part's own frame: the one
// point type of the machines' surfaces, the view's lines, the joint frames,
// the tool point and its targets, and what is measured on them. A value that
// came in single precision (a tool point, a vertex GL is given) keeps it.
struct Point3 {
    double x, y, z;
};

#endif
