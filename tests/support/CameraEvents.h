#ifndef MOUNDRY_TESTS_CAMERAEVENTS_H
#define MOUNDRY_TESTS_CAMERAEVENTS_H

#include "render/OrbitCamera.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Gl_Window.H>

// Sets the toolkit's event state as it reports a mouse event to handle():
// the pointer at (x, y) in view pixels, the button pressed or released, Alt
// held or not, and the click count (1 for a double click).
void setPointer(int x, int y, int button = FL_RIGHT_MOUSE, bool alt = false, int clicks = 0);

// A world camera serving `display`, at the site view's start pose.
OrbitCamera startCamera(Fl_Gl_Window* display);

#endif
