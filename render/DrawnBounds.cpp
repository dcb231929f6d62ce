/*
 * Measures a drawing by running it under an orthographic view in feedback mode, then turning the
 * returned window coordinates back into world units. The drawing runs again with a larger buffer
 * whenever its output did not fit, so it must give the same shapes each time.
 */
#include "render/DrawnBounds.h"

#include <FL/gl.h>

#include <vector>

namespace {

// The half-width of the cube the feedback sees, in world units: farther
// than any machine can be placed.
constexpr double Reach = 4e5;

}  // namespace

SceneBox drawnBounds(const std::function<void()>& draw) {
    // The largest viewport GL takes gives the finest window coordinates.
    GLint largest[2], viewport[4];
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Eye z of +Reach lands on window depth 0 and -Reach on 1, which is why addVertex negates z.
    glOrtho(-Reach, Reach, -Reach, Reach, -Reach, Reach);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glViewport(0, 0, largest[0], largest[1]);
    glDepthRange(0, 1);

    std::vector<GLfloat> buffer(1 << 16);
    GLint used = -1;
    while (used < 0) {
        // Must precede feedback mode, and be repeated each pass because resizing can move the
        // storage.
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        glLoadIdentity();
        draw();
        used = glRenderMode(GL_RENDER);
        // A negative count means the buffer overflowed. After giving up it stays negative, so the
        // loop below reads nothing and the box stays as constructed.
        if (used < 0) {
            if (buffer.size() >= (std::size_t(1) << 26)) break;  // a drawing beyond reason
            buffer.resize(buffer.size() * 4);
        }
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

    SceneBox box;
    const double width = largest[0], height = largest[1];
    // Undoes viewport and projection: at a width of 16384, window x 12288 gives 0.5, hence world x
    // 2e5.
    auto addVertex = [&](const GLfloat* v) {
        box.add(float((v[0] / width * 2 - 1) * Reach), float((v[1] / height * 2 - 1) * Reach),
                float(-(v[2] * 2 - 1) * Reach));
    };
    // Each record is a token followed by its values, all stored as floats; a triangle takes 11:
    // token, count 3 and nine coordinates.
    for (GLint i = 0; i < used;) {
        const GLint token = GLint(buffer[std::size_t(i++)]);
        GLint vertices = 0, skipped = 0;
        switch (token) {
        case GL_POINT_TOKEN: vertices = 1; break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN: vertices = 2; break;
        case GL_POLYGON_TOKEN: vertices = GLint(buffer[std::size_t(i++)]); break;
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN: skipped = 3; break;  // raster positions, not shapes
        default: skipped = 1;                          // a pass-through marker
        }
        for (GLint k = 0; k < vertices && i + 3 <= used; ++k, i += 3)
            addVertex(&buffer[std::size_t(i)]);
        i += skipped;
    }
    return box;
}
