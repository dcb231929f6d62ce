#ifndef MOUNDRY_RENDER_POINT3_H
#define MOUNDRY_RENDER_POINT3_H

// A point or a direction in the world, or in a part's own frame: the one
// point type of the machines' surfaces, the view's lines and what is
// measured on them.
struct Point3 {
    double x, y, z;
};

#endif
