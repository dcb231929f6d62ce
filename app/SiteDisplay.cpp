#include "app/SiteDisplay.h"

#include "app/MoundryWindow.h"
#include "controls/MachinePicking.h"
#include "machines/Machine.h"
#include "render/DrawingUtilities.h"
#include "scene/SceneWalk.h"

#include <FL/Fl.H>
#include <FL/gl.h>

#include <string>

namespace {

// The world camera's start pose: a 40 degree view from 250 units out, set up
// untilted (where a right double click returns) and then tilted.
constexpr float StartFieldOfView = 40;
constexpr float StartDistance = 250;
constexpr float StartTiltX = 0.2f, StartTiltY = 0.4f, StartTiltZ = 0;

// Loads the selected machine's camera for the chosen viewpoint ("machine" or
// "driver") and returns true; returns false, touching nothing, when the view
// is to use the world camera: "world" is chosen, no machine is selected, or
// the machine has no driver's view.
bool setupMachineCamera(const MoundryWindow& window, float aspect) {
    Machine* selected = window.selectedMachine;
    if (!selected) return false;
    const SiteState::Viewpoint viewpoint = window.site.viewpoint();
    if (viewpoint == SiteState::Driver) return selected->setupDriverView(aspect);
    if (viewpoint != SiteState::Chase) return false;
    selected->setupMachineView(aspect);
    return true;
}

}  // namespace

void putWorldCameraAtStart(OrbitCamera& camera, Fl_Gl_Window* display) {
    camera.resetRotation();
    camera.setup(display, StartFieldOfView, StartDistance, 0, 0, 0);
    camera.spin(StartTiltX, StartTiltY, StartTiltZ);
}

SiteDisplay::SiteDisplay(int x, int y, int w, int h, const char* label)
    : Fl_Gl_Window(x, y, w, h, label), window(nullptr), tip(*this) {
    mode(FL_RGB | FL_DOUBLE | FL_ALPHA | FL_DEPTH | FL_STENCIL);
    notice.redraw = [this] { redraw(); };
    resetCamera();
}

SiteDisplay::~SiteDisplay() = default;

void SiteDisplay::resetCamera() {
    putWorldCameraAtStart(camera, this);
}

void SiteDisplay::draw() {
    window->layers.prepare(ViewLayers::Screen);
    drawPass(ViewLayers::Screen);
}

void SiteDisplay::drawPass(ViewLayers::Frame frame) {
    // The light arrays are points (w = 1) given after the camera, so the
    // lights stand still in the world whatever the viewpoint.
    const GLfloat lightPosition[] = {50, 200, 50, 1};
    const GLfloat lightPosition2[] = {-100, 10, -150, 1};
    const GLfloat lightPosition3[] = {0, -200, 0, 1};
    // Despite its name, yellowishLight is plain white.
    const GLfloat yellowishLight[] = {1, 1, 1, 1};
    const GLfloat blueLight[] = {0.1f, 0.1f, 0.3f, 1};

    // Clear to dark blue.
    glClearColor(0, 0, 0.3f, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Lit, depth-tested, the current colour driving both faces' material.
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_LIGHT2);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);

    // The projection matrix current; viewport and aspect of the view's
    // current size.
    glMatrixMode(GL_PROJECTION);
    glViewport(0, 0, w(), h());
    const float aspect = float(double(w()) / double(h()));

    // The plan while it is shown, else the camera of the chosen viewpoint,
    // or the world camera.
    const PlanSight& plan = window->site.planSight();
    if (plan.shown)
        plan.load(w(), h(), window->site.plan().north);
    else if (!setupMachineCamera(*window, aspect))
        camera.setProjection(true);

    // The lights, placed in the world by the camera just loaded.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, yellowishLight);
    glLightfv(GL_LIGHT1, GL_POSITION, lightPosition2);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, yellowishLight);
    glLightfv(GL_LIGHT2, GL_POSITION, lightPosition3);
    glLightfv(GL_LIGHT2, GL_DIFFUSE, blueLight);

    // The floor, the rocks and the machines. markFloorStencil marks in the
    // stencil buffer everything drawn after it, not only the floor.
    markFloorStencil();
    SceneVisitor drawing;
    window->walkScene(drawing);

    // What the features show over the site (joint frames, the help, the
    // notice), only while they show it.
    window->layers.draw(w(), h(), frame);
}

void SiteDisplay::drawFrameAt(int width, int height, ViewLayers::Frame frame) {
    // The draw pass and the cameras read the size from the widget, so it
    // takes the picture's size for this one pass, without a resize the
    // toolkit or the desktop would see.
    window->layers.prepare(frame);
    const int ownWidth = w(), ownHeight = h();
    w(width);
    h(height);
    drawPass(frame);
    w(ownWidth);
    h(ownHeight);
}

int SiteDisplay::handle(int event) {
    tip.handle(event);
    // A feature under the pointer (a strip, a drag) takes the mouse first.
    if (const int taken = window->pointer.offer(event)) return taken;
    // The world camera stays put while a machine-bound viewpoint or the
    // plan is shown.
    if (window->site.viewpoint() != SiteState::World || window->site.planSight().shown)
        return Fl_Gl_Window::handle(event);
    // The left button picks a machine; the camera does not use it.
    if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE)
        pickMachine(*window, Fl::event_x(), Fl::event_y());
    if (camera.handle(event)) return 1;
    return Fl_Gl_Window::handle(event);
}
