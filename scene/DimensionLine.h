#ifndef MOUNDRY_SCENE_DIMENSIONLINE_H
#define MOUNDRY_SCENE_DIMENSIONLINE_H

#include "render/Point3.h"

// A length measured on the ground with the tape: from (x1, z1) to (x2, z2)
// in world units, on the floor. Kept in single precision, as the rocks are,
// so that a site file gives its ends back bit for bit.
struct DimensionLine {
    float x1 = 0, z1 = 0, x2 = 0, z2 = 0;

    // Its two ends on the floor.
    Point3 end(int which) const { return which == 0 ? Point3{x1, 0, z1} : Point3{x2, 0, z2}; }
    // Its length in world units.
    double length() const;

    // Equal bit for bit (so -0 differs from 0).
    bool operator==(const DimensionLine& other) const;
    bool operator!=(const DimensionLine& other) const { return !(*this == other); }
};

#endif
