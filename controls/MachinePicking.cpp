#include "controls/MachinePicking.h"

#include "host/SiteHost.h"
#include "render/OrbitCamera.h"

#include <FL/gl.h>
#include <GL/glu.h>

#include <vector>

namespace {

// The square of pixels around the click that counts as under it.
constexpr double PickSize = 3;
// The name of everything that hides a machine but is not one.
constexpr GLuint NotAMachine = 0;

// The scene as the view draws it, each machine named by its list index + 1.
class NamedMachines : public SceneVisitor {
public:
    void machine(Machine& machine, std::size_t index) override {
        glLoadName(GLuint(index + 1));
        SceneVisitor::machine(machine, index);
    }
};

}  // namespace

Machine* machineAt(SiteHost& host, int x, int y) {
    host.makeViewCurrent();
    const int width = host.viewWidth(), height = host.viewHeight();
    const std::vector<Machine*>& machines = host.siteMachines();
    std::vector<GLuint> hits(64 + 4 * machines.size());
    glSelectBuffer(GLsizei(hits.size()), hits.data());

    // 1. Save the state, then the world camera narrowed to the click.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glRenderMode(GL_SELECT);
    glViewport(0, 0, width, height);
    GLint viewport[4] = {0, 0, width, height};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(x, height - y, PickSize, PickSize, viewport);
    host.worldCamera().setProjection(false);

    // 2. The ground and the rocks, which can hide a machine, then each
    // machine under its list index + 1.
    glInitNames();
    glPushName(NotAMachine);
    NamedMachines named;
    host.walkScene(named);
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
            nearest = name == NotAMachine ? nullptr : machines[name - 1];
        }
        at += 3 + names;
    }
    return nearest;
}

void pickMachine(SiteHost& host, int x, int y) {
    if (Machine* machine = machineAt(host, x, y)) host.chooseMachine(machine);
}
