/*
 * Keeps one line of text over the view until an FLTK timeout clears it; showing and clearing both
 * drop the pending timeout and ask for a redraw.
 */
#include "picture/ViewNotice.h"

#include "render/ViewOverlay.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

namespace {

void expired(void* notice) {
    static_cast<ViewNotice*>(notice)->clear();
}

}  // namespace

ViewNotice::~ViewNotice() {
    // A timeout left pending would call expired with a destroyed notice.
    Fl::remove_timeout(expired, this);
}

void ViewNotice::show(Fl_Gl_Window* view, const std::string& message) {
    this->view = view;
    text = message;
    // Otherwise a notice replaced after 3 seconds would take its successor away 1 second later.
    Fl::remove_timeout(expired, this);
    Fl::add_timeout(Seconds, expired, this);
    view->redraw();
}

void ViewNotice::clear() {
    Fl::remove_timeout(expired, this);
    text.clear();
    if (view) view->redraw();
}

void ViewNotice::draw(int width, int height) const {
    const int band = 24;
    drawOverView(width, height, [&] {
        glColor3f(0.1f, 0.1f, 0.1f);
        glRecti(0, 0, width, band);
        glColor3f(1, 1, 0.6f);
        chooseOverlayFont(FL_HELVETICA, 14);
        drawWords(text.c_str(), 8, 7);
    });
}
