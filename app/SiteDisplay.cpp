#include "app/SiteDisplay.h"

#include "app/MoundryWindow.h"
#include "machines/Machine.h"
#include "render/DrawingUtilities.h"

#include <FL/Fl_Button.H>
#include <FL/gl.h>

SiteDisplay::SiteDisplay(int x, int y, int w, int h, const char* label)
    : Fl_Gl_Window(x, y, w, h, label), window(nullptr) {
    mode(FL_RGB | FL_DOUBLE | FL_ALPHA | FL_DEPTH | FL_STENCIL);
    resetCamera();
}

SiteDisplay::~SiteDisplay() = default;

void SiteDisplay::resetCamera() {
    camera.resetRotation();
    camera.setup(this, 40, 250, 0, 0, 0);
    camera.spin(0.2f, 0.4f, 0);  // the start tilt
}

void SiteDisplay::draw() {
    // The light arrays are points (w = 1) given after the camera, so the
    // lights stand still in the world whatever the viewpoint.
    const GLfloat lightPosition[] = {50, 200, 50, 1};
    const GLfloat lightPosition2[] = {-100, 10, -150, 1};
    const GLfloat lightPosition3[] = {0, -200, 0, 1};
    const GLfloat yellowishLight[] = {1, 1, 1, 1};
    const GLfloat blueLight[] = {0.1f, 0.1f, 0.3f, 1};

    // 1. Clear to dark blue.
    glClearColor(0, 0, 0.3f, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // 2-3. Lit, depth-tested, the current colour driving both faces' material.
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHT2);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);

    // 4-6. Projection, viewport and aspect of the view's current size.
    glMatrixMode(GL_PROJECTION);
    glViewport(0, 0, w(), h());
    const float aspect = float(double(w()) / double(h()));

    // 7. The camera of the chosen viewpoint; the world camera when the
    // selected machine cannot supply one.
    Machine* selected = window->selectedMachine;
    if (window->driverButton->value()) {
        if (!selected || !selected->setupDriverView(aspect)) camera.setProjection(true);
    } else if (window->machineButton->value()) {
        if (selected)
            selected->setupMachineView(aspect);
        else
            camera.setProjection(true);
    } else {
        camera.setProjection(true);
    }

    // 8. Lights.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, yellowishLight);
    glLightfv(GL_LIGHT1, GL_POSITION, lightPosition2);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, yellowishLight);
    glLightfv(GL_LIGHT2, GL_POSITION, lightPosition3);
    glLightfv(GL_LIGHT2, GL_DIFFUSE, blueLight);

    // 9-12. Floor, rocks, machines.
    markFloorStencil();
    drawCheckerFloor(200, 10);
    for (const Rock& rock : window->rocks) drawCube(rock.x, rock.y, rock.z, 2, 0);
    for (Machine* machine : window->machines) machine->draw();

    // 13. Joint frames and reach envelopes, while the user shows them.
    if (window->overlays.active()) window->overlays.draw(*window);
}

int SiteDisplay::handle(int event) {
    // The world camera stays put while a machine-bound viewpoint is shown.
    if (window->machineButton->value() || window->driverButton->value())
        return Fl_Gl_Window::handle(event);
    if (camera.handle(event)) return 1;
    return Fl_Gl_Window::handle(event);
}
