/*
 * Reads the matrices and viewport back from GL on each call and lets gluProject combine them, so a
 * GL context must be current.
 */
#include "support/WindowProjection.h"

#include <GL/gl.h>
#include <GL/glu.h>

WindowPoint projectToWindow(double x, double y, double z) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    WindowPoint point{0, 0, 0};
    gluProject(x, y, z, modelview, projection, viewport, &point.x, &point.y, &point.depth);
    return point;
}
