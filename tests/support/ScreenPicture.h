#ifndef MOUNDRY_TESTS_SCREENPICTURE_H
#define MOUNDRY_TESTS_SCREENPICTURE_H

#include "picture/ViewPicture.h"

class Fl_Window;

// What a shown window shows on the screen now, read from the X server after
// the toolkit has drawn everything pending.
ViewPicture screenPicture(Fl_Window* window);

#endif
