/*
 * Writes FLTK's static event fields directly, so code reading the current event sees the given
 * mouse state without any real event.
 */
#include "support/CameraEvents.h"

#include "app/SiteDisplay.h"

#include <FL/Fl.H>

void setPointer(int x, int y, int button, bool alt, int clicks) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_keysym = FL_Button + button;
    Fl::e_state = alt ? FL_ALT : 0;
    Fl::e_clicks = clicks;
}

OrbitCamera startCamera(Fl_Gl_Window* display) {
    OrbitCamera camera;
    putWorldCameraAtStart(camera, display);
    return camera;
}
