/*
 * Gives tests a current GL context and reads back, through GL's feedback mode, the geometry a
 * callback draws. captureFeedback makes the context current, fixes the projection, runs the
 * callback and decodes the floats GL wrote into primitives, from which polygonVertices keeps the
 * polygons. The window and the feedback buffer are made once and reused by later calls.
 */
#include "support/GlTestContext.h"

#include "picture/OffscreenContext.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>

#include <cstdlib>
#include <stdexcept>

namespace {

constexpr float Range = 1000;  // feedback maps -Range..Range onto the viewport

class BlankGlWindow : public Fl_Gl_Window {
public:
    BlankGlWindow() : Fl_Gl_Window(0, 0, 625, 590, "test context") {
        mode(FL_RGB | FL_DOUBLE | FL_ALPHA | FL_DEPTH | FL_STENCIL);
    }
    void draw() override {}
};

}  // namespace

bool testContextOffscreen = false;

void makeTestContextCurrent() {
    if (testContextOffscreen) {
        OffscreenContext::shared().makeCurrent(625, 590);
        return;
    }
    static BlankGlWindow* window = nullptr;
    if (!window) {
        window = new BlankGlWindow;
        window->show();
        // The window is shown only once events have been handled, hence the wait. Its valid flag
        // is set by hand, so the loop does not depend on a draw to end.
        while (!window->shown() || !window->valid()) {
            Fl::wait(0.05);
            window->make_current();
            window->valid(1);
        }
    }
    window->make_current();
}

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw) {
    makeTestContextCurrent();
    static std::vector<GLfloat> buffer(1 << 24);
    // GL must have the buffer before it enters feedback mode; glRenderMode(GL_FEEDBACK) is an
    // error without one.
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);

    glDisable(GL_LIGHTING);
    // With this viewport and scale a drawn x of 5 becomes 0.005, then window x 1005, and
    // readVertex takes 1000 off again. Geometry beyond 1000 units is clipped and comes back cut.
    glViewport(0, 0, GLsizei(2 * Range), GLsizei(2 * Range));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(1 / Range, 1 / Range, 1 / Range);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    draw();

    // Leaving feedback mode returns how many floats were written, or a negative number when they
    // did not fit.
    const GLint used = glRenderMode(GL_RENDER);
    if (used < 0) throw std::runtime_error("feedback buffer overflow");

    // Window x = x + Range, y likewise; depth = (z / Range + 1) / 2.
    auto readVertex = [&](GLint& at) {
        // GL_3D_COLOR writes seven floats a vertex, so the cursor moves on by 7.
        FeedbackVertex v;
        v.x = buffer[at] - Range;
        v.y = buffer[at + 1] - Range;
        v.z = (buffer[at + 2] * 2 - 1) * Range;
        v.r = buffer[at + 3];
        v.g = buffer[at + 4];
        v.b = buffer[at + 5];
        v.a = buffer[at + 6];
        at += 7;
        return v;
    };

    std::vector<FeedbackPrimitive> primitives;
    GLint at = 0;
    while (at < used) {
        FeedbackPrimitive primitive{GLenum(buffer[at++]), 0, {}};
        int count = 0;
        switch (primitive.token) {
        case GL_POLYGON_TOKEN: count = int(buffer[at++]); break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN: count = 2; break;
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN: count = 1; break;
        case GL_PASS_THROUGH_TOKEN: primitive.marker = buffer[at++]; break;
        // Without a known length the next token could not be found.
        default: throw std::runtime_error("unknown feedback token");
        }
        for (int i = 0; i < count; ++i) primitive.vertices.push_back(readVertex(at));
        primitives.push_back(primitive);
    }
    return primitives;
}

std::vector<FeedbackVertex> polygonVertices(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<FeedbackVertex> vertices;
    for (const FeedbackPrimitive& p : primitives)
        if (p.token == GL_POLYGON_TOKEN)
            vertices.insert(vertices.end(), p.vertices.begin(), p.vertices.end());
    return vertices;
}

int modelviewDepth() {
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}
