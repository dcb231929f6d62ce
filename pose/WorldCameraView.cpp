/*
 * Captures the world camera's matrices once, then converts between view pixels and world points
 * with GLU. The conversions use the stored copies, so they need no current GL context and don't
 * follow later camera or size changes.
 */
#include "pose/WorldCameraView.h"

#include "host/SiteHost.h"
#include "render/OrbitCamera.h"

#include <FL/gl.h>
#include <GL/glu.h>

WorldCameraView::WorldCameraView(SiteHost& host)
    : modelview{}, projection{}, viewport{0, 0, host.viewWidth(), host.viewHeight()} {
    host.makeViewCurrent();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    host.worldCamera().setProjection(true);
    // Read before the pops below, which bring back the matrices that were there before.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GLenum(mode));
}

ViewRay WorldCameraView::rayAt(double x, double y) const {
    // GL counts rows from the bottom.
    const double row = viewport[3] - y;
    ViewRay ray{};
    double far[3];
    gluUnProject(x, row, 0, modelview, projection, viewport, &ray.origin[0], &ray.origin[1],
                 &ray.origin[2]);
    gluUnProject(x, row, 1, modelview, projection, viewport, &far[0], &far[1], &far[2]);
    // Spans near to far plane, so it isn't of unit length: origin plus direction is the far point.
    for (int i = 0; i < 3; ++i) ray.direction[i] = far[i] - ray.origin[i];
    return ray;
}

ViewRay WorldCameraView::lineOfSight() const {
    return rayAt(viewport[2] / 2.0, viewport[3] / 2.0);
}

ViewPixel WorldCameraView::pixelOf(double x, double y, double z) const {
    ViewPixel pixel{};
    gluProject(x, y, z, modelview, projection, viewport, &pixel.x, &pixel.y, &pixel.depth);
    // Back to rows from the top: in a view 600 high, GL row 450 is y 150.
    pixel.y = viewport[3] - pixel.y;
    return pixel;
}
