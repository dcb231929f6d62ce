#include "render/DrawnBounds.h"

#include "render/FeedbackReader.h"

#include <FL/gl.h>

#include <stdexcept>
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
    glOrtho(-Reach, Reach, -Reach, Reach, -Reach, Reach);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glViewport(0, 0, largest[0], largest[1]);
    glDepthRange(0, 1);

    std::vector<FeedbackReader::Received> received;
    try {
        received = FeedbackReader::receive([&draw] {
            glLoadIdentity();
            draw();
        });
    } catch (const std::runtime_error&) {
        // A drawing beyond reason: no box.
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

    SceneBox box;
    const double width = largest[0], height = largest[1];
    for (const FeedbackReader::Received& primitive : received)
        for (const auto& v : primitive.corners)
            box.add(float((v[0] / width * 2 - 1) * Reach), float((v[1] / height * 2 - 1) * Reach),
                    float(-(v[2] * 2 - 1) * Reach));
    return box;
}
