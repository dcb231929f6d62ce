#include "host/ViewNotice.h"

#include "render/ViewOverlay.h"

#include <FL/Fl.H>
#include <FL/gl.h>

namespace {

void expired(void* notice) {
    static_cast<ViewNotice*>(notice)->clear();
}

}  // namespace

ViewNotice::~ViewNotice() {
    Fl::remove_timeout(expired, this);
}

void ViewNotice::show(const std::string& message) {
    text = message;
    wasShown = true;
    Fl::remove_timeout(expired, this);
    Fl::add_timeout(Seconds, expired, this);
    if (redraw) redraw();
}

void ViewNotice::clear() {
    Fl::remove_timeout(expired, this);
    text.clear();
    if (wasShown && redraw) redraw();
}

void ViewNotice::draw(int width, int height, int bottom) const {
    drawOverView(width, height, [&] {
        glColor3f(0.1f, 0.1f, 0.1f);
        glRecti(0, bottom, width, bottom + BandHeight);
        glColor3f(1, 1, 0.6f);
        chooseOverlayFont(FL_HELVETICA, 14);
        drawWords(text.c_str(), 8, float(bottom + 7));
    });
}
