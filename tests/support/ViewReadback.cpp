#include "support/ViewReadback.h"

#include <cmath>

ViewReadback readView() {
    ViewReadback view;
    GLfloat m[16], p[16];
    glGetIntegerv(GL_MATRIX_MODE, &view.matrixMode);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_PROJECTION_MATRIX, p);

    // Column-major: the rotation's row r is (m[r], m[4 + r], m[8 + r]), the
    // translation (m[12], m[13], m[14]). The eye is -R^T t; it looks along
    // R^T (0, 0, -1) with R^T (0, 1, 0) up.
    for (int c = 0; c < 3; ++c) {
        view.eye[c] = -(m[4 * c] * m[12] + m[4 * c + 1] * m[13] + m[4 * c + 2] * m[14]);
        view.look[c] = -m[4 * c + 2];
        view.up[c] = m[4 * c + 1];
    }

    // gluPerspective: p[5] = 1 / tan(fovy / 2), p[0] = p[5] / aspect,
    // p[10] = (far + near) / (near - far), p[14] = 2 far near / (near - far).
    view.fovy = 2 * std::atan(1.0 / p[5]) * 180 / std::acos(-1.0);
    view.aspect = double(p[5]) / p[0];
    view.zNear = p[14] / (p[10] - 1.0);
    view.zFar = p[14] / (p[10] + 1.0);
    return view;
}
