#ifndef MOUNDRY_APP_SITEDISPLAY_H
#define MOUNDRY_APP_SITEDISPLAY_H

#include "controls/RestingTip.h"
#include "host/ViewLayers.h"
#include "host/ViewNotice.h"
#include "render/OrbitCamera.h"

#include <FL/Fl_Gl_Window.H>

class MoundryWindow;

// The OpenGL view of the work site. Each draw pass reads the machines, rocks,
// selection and viewpoint buttons from the main window and draws the scene,
// then what the features draw over it; mouse events go to the world camera
// while the "world" viewpoint is chosen.
class SiteDisplay : public Fl_Gl_Window {
public:
    SiteDisplay(int x, int y, int w, int h, const char* label);
    ~SiteDisplay() override;

    // Puts the world camera at its tilted start pose (called by "reset").
    void resetCamera();
    void draw() override;
    // Draws the view's frame as it would be at `width` x `height` (the
    // cameras take that aspect) into the current GL framebuffer, without
    // what that frame leaves out (the notice; in a recording every control
    // over the view). The widget keeps its own size and is not redrawn.
    void drawFrameAt(int width, int height, ViewLayers::Frame frame);
    int handle(int event) override;

    OrbitCamera camera;
    MoundryWindow* window;
    // A short message over the view (where a picture went), when there is one.
    ViewNotice notice;
    // The view's tooltip, up once the pointer rests on the view.
    RestingTip tip;

private:
    // The draw pass, with the layers the frame keeps.
    void drawPass(ViewLayers::Frame frame);
};

// Puts the world camera at the site view's tilted start pose, serving
// `display` (what "reset" and a new view do).
void putWorldCameraAtStart(OrbitCamera& camera, Fl_Gl_Window* display);

#endif
