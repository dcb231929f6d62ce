/*
 * Reads a shown window's size hints back from the X server; the limits count as known only when
 * both flags are set.
 */
#include "support/WindowSizeLimits.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

WindowSizeLimits windowSizeLimits(Fl_Window* window) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(fl_display, fl_xid(window), &hints, &supplied))
        return {false, 0, 0, 0, 0};
    const bool known = (hints.flags & PMinSize) && (hints.flags & PMaxSize);
    return {known, hints.min_width, hints.min_height, hints.max_width, hints.max_height};
}
