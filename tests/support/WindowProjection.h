#ifndef MOUNDRY_TESTS_SUPPORT_WINDOWPROJECTION_H
#define MOUNDRY_TESTS_SUPPORT_WINDOWPROJECTION_H

// A world point as the current GL context's modelview, projection and
// viewport put it: window pixels counted from the bottom left, and the depth
// from 0 (near plane) to 1 (far plane).
struct WindowPoint {
    double x, y, depth;
};

// Where the current matrices and viewport put the world point (x, y, z).
WindowPoint projectToWindow(double x, double y, double z);

#endif
