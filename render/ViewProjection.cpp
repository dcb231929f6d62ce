/*
 * Copies GL's matrices and viewport into a plain value and maps points between world and window
 * from that copy. Taking the copy needs a current GL context. The mapping works on the stored
 * arrays alone, so later changes to GL's matrices do not move a view already taken.
 */
#include "render/ViewProjection.h"

#include <GL/gl.h>
#include <GL/glu.h>

ViewProjection ViewProjection::current() {
    ViewProjection view;
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    return view;
}

ViewProjection ViewProjection::current(int width, int height) {
    ViewProjection view;
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    view.viewport[0] = view.viewport[1] = 0;
    view.viewport[2] = width;
    view.viewport[3] = height;
    return view;
}

bool ViewProjection::project(const Point3& world, WindowPixel& pixel) const {
    return gluProject(world.x, world.y, world.z, modelview, projection, viewport, &pixel.x,
                      &pixel.y, &pixel.depth) == GL_TRUE;
}

bool ViewProjection::inView(const Point3& world, float& x, float& y) const {
    WindowPixel pixel{};
    // Depths of exactly 0 and 1 count as in view. Only depth is tested, so a point beyond the
    // viewport's sides still returns true. On false, x and y are left as they were.
    if (!project(world, pixel) || pixel.depth < 0 || pixel.depth > 1) return false;
    x = float(pixel.x - viewport[0]);
    y = float(pixel.y - viewport[1]);
    return true;
}

Point3 ViewProjection::unproject(double x, double y, double depth) const {
    Point3 world{0, 0, 0};
    gluUnProject(x, y, depth, modelview, projection, viewport, &world.x, &world.y, &world.z);
    return world;
}

void ViewProjection::worldToClip(double (&product)[16]) const {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            // Entry (row, column) sits at 4 * column + row: row 1, column 2 sums projection[4k +
            // 1] * modelview[8 + k] into product[9].
            for (int k = 0; k < 4; ++k) sum += projection[4 * k + row] * modelview[4 * column + k];
            product[4 * column + row] = sum;
        }
}
