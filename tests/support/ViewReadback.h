#ifndef MOUNDRY_TESTS_VIEWREADBACK_H
#define MOUNDRY_TESTS_VIEWREADBACK_H

#include <FL/gl.h>

// The camera a view set-up left in GL, read back from the two matrices: the
// eye's world position and its looking and up directions (from the modelview,
// taken as a rigid transform), and the perspective's vertical field of view
// in degrees, aspect, near and far planes (from the projection).
struct ViewReadback {
    double eye[3];
    double look[3];
    double up[3];
    double fovy, aspect, zNear, zFar;
    GLint matrixMode;  // the matrix mode on return
};

ViewReadback readView();

#endif
