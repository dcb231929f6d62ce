#ifndef MOUNDRY_TESTS_DRAWNPICTURE_H
#define MOUNDRY_TESTS_DRAWNPICTURE_H

#include "picture/ViewPicture.h"

class SiteDisplay;

// What the site view's draw pass puts in its back buffer, everything it
// draws included, read back row by row from the top. (Under a shared Xvfb
// the screen itself may show other test programs' windows over the view.)
ViewPicture drawnPicture(SiteDisplay& view);

#endif
