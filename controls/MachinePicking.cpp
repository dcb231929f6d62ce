#include "controls/MachinePicking.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "controls/ControlKeys.h"
#include "machines/Machine.h"
#include "render/DrawingUtilities.h"

#include <FL/Fl_Browser.H>
#include <FL/gl.h>
#include <GL/glu.h>

#include <vector>

namespace {

// The square of pixels around the click that counts as under it.
constexpr double PickSize = 3;
// The name of everything that hides a machine but is not one.
constexpr GLuint NotAMachine = 0;

}  // namespace

Machine* machineAt(MoundryWindow& window, int x, int y) {
    SiteDisplay* view = window.view;
    view->make_current();
    std::vector<GLuint> hits(64 + 4 * window.machines.size());
    glSelectBuffer(GLsizei(hits.size()), hits.data());

    // 1. Save the state, then the world camera narrowed to the click.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glRenderMode(GL_SELECT);
    glViewport(0, 0, view->w(), view->h());
    GLint viewport[4] = {0, 0, view->w(), view->h()};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(x, view->h() - y, PickSize, PickSize, viewport);
    view->camera.setProjection(false);

    // 2. The ground and the rocks, which can hide a machine, then each
    // machine under its list index + 1.
    glInitNames();
    glPushName(NotAMachine);
    drawCheckerFloor(200, 10);
    for (const Rock& rock : window.rocks) drawCube(rock.x, rock.y, rock.z, 2, 0);
    for (std::size_t i = 0; i < window.machines.size(); ++i) {
        glLoadName(GLuint(i + 1));
        window.machines[i]->draw();
    }
    const GLint count = glRenderMode(GL_RENDER);

    // 3. Put the state back.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();

    // 4. The hit nearest the eye: each record is the name count, the
    // nearest and farthest depth, then the names.
    Machine* nearest = nullptr;
    GLuint nearestDepth = ~GLuint(0);
    std::size_t at = 0;
    for (GLint hit = 0; hit < count && at + 3 <= hits.size(); ++hit) {
        const GLuint names = hits[at];
        const GLuint depth = hits[at + 1];
        if (names > 0 && at + 3 + names <= hits.size() && depth <= nearestDepth) {
            const GLuint name = hits[at + 3 + names - 1];
            nearestDepth = depth;
            nearest = name == NotAMachine ? nullptr : window.machines[name - 1];
        }
        at += 3 + names;
    }
    return nearest;
}

void pickMachine(MoundryWindow& window, int x, int y) {
    Machine* machine = machineAt(window, x, y);
    if (!machine) return;
    for (int line = 1; line <= window.machineList->size(); ++line)
        if (window.machineList->data(line) == machine) chooseListLine(window, line);
}
