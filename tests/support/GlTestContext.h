#ifndef MOUNDRY_TESTS_GLTESTCONTEXT_H
#define MOUNDRY_TESTS_GLTESTCONTEXT_H

#include <FL/gl.h>

#include <functional>
#include <vector>

// A real OpenGL context for tests, the size of the site view (625 x 590),
// made current: a shown FLTK GL window, which needs an X display (Xvfb in
// CI), or, in a test program labelled gl, the offscreen context, which
// needs none.
void makeTestContextCurrent();

// Whether makeTestContextCurrent makes the offscreen context current; set
// before the first test in the programs labelled gl (GlEnvironment.cpp).
extern bool testContextOffscreen;

// One vertex as GL received it after every transform, mapped back to the
// coordinates the drawing code gave (world units when the code draws in world
// coordinates), with the colour it carried.
struct FeedbackVertex {
    float x, y, z;
    float r, g, b, a;
};

// One primitive from GL's feedback: GL_POLYGON_TOKEN, GL_LINE_TOKEN,
// GL_LINE_RESET_TOKEN, GL_POINT_TOKEN or GL_PASS_THROUGH_TOKEN (which carries
// its value in `marker`). Mesa reports every polygon, quad or triangle as
// triangles, so an n-gon arrives as n - 2 triangles fanned from its first point.
struct FeedbackPrimitive {
    GLenum token;
    float marker;
    std::vector<FeedbackVertex> vertices;
};

// Runs `draw` in feedback mode with lighting off (so colours are the issued
// colours), under a projection that maps +-1000 units onto the viewport with
// no perspective, and an identity modelview. Returns what GL received.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw);

// Every vertex of every polygon in `primitives`, in order.
std::vector<FeedbackVertex> polygonVertices(const std::vector<FeedbackPrimitive>& primitives);

// The modelview stack depth and matrix mode, to show that code pops what it pushes.
int modelviewDepth();

#endif
