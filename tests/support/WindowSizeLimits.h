#ifndef MOUNDRY_TESTS_WINDOWSIZELIMITS_H
#define MOUNDRY_TESTS_WINDOWSIZELIMITS_H

class Fl_Window;

// The smallest and largest size a shown top-level window tells the window
// manager it may take. Equal limits mean the user cannot resize it.
struct WindowSizeLimits {
    bool known;
    int minWidth, minHeight, maxWidth, maxHeight;
};

WindowSizeLimits windowSizeLimits(Fl_Window* window);

#endif
