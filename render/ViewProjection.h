#ifndef MOUNDRY_RENDER_VIEWPROJECTION_H
#define MOUNDRY_RENDER_VIEWPROJECTION_H

#include "render/Point3.h"

// A world point as the view shows it: its window pixel, counted as GL counts
// it (from the bottom left of the window), and its depth, 0 on the near plane
// and 1 on the far one.
struct WindowPixel {
    double x, y, depth;
};

// A view's modelview and projection matrices and its viewport, read from GL
// once, and the pixels and lines through the view they give. Every feature
// that puts a world point on the view, or a pixel back into the world, goes
// through one, so that none reads GL's matrices for itself.
class ViewProjection {
public:
    // GL's current modelview, projection and viewport (read in that order).
    // A GL context must be current.
    static ViewProjection current();
    // GL's current modelview and projection, over a view of `width` x
    // `height` pixels (a viewport at the window's corner), as a camera set
    // up outside the draw pass gives them.
    static ViewProjection current(int width, int height);

    // Where the world point shows. False when GL's projection cannot place
    // it (a point on the eye's plane).
    bool project(const Point3& world, WindowPixel& pixel) const;
    // Where the world point shows in the viewport's own pixels (from its
    // bottom left corner), when it lies between the near and far planes.
    bool inView(const Point3& world, float& x, float& y) const;
    // The world point at the window pixel (x, y) (GL's rows, from the bottom)
    // and depth.
    Point3 unproject(double x, double y, double depth) const;
    // The clip-space matrix: projection times modelview, column-major.
    void worldToClip(double (&product)[16]) const;

    double modelview[16];
    double projection[16];
    int viewport[4];
};

#endif
