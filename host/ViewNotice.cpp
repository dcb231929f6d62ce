/*
 * Holds one text and one FLTK timeout that takes it away. Both ways of showing go through
 * showFor(), which replaces text and timeout together, and the timeout, a user's act and a direct
 * call all end in clear(). Drawing leaves the text itself alone and shortens a copy.
 */
#include "host/ViewNotice.h"

#include "render/ViewOverlay.h"

#include <FL/Fl.H>
#include <FL/gl.h>

#include <cstdio>

namespace {

void expired(void* notice) {
    static_cast<ViewNotice*>(notice)->clear();
}

}  // namespace

ViewNotice::~ViewNotice() {
    // The timeout holds a bare pointer to this notice, so it must not outlive it.
    Fl::remove_timeout(expired, this);
}

void ViewNotice::show(const std::string& message) {
    showFor(message, Seconds);
}

void ViewNotice::showUntilActed(const std::string& message) {
    showFor(message, LastingSeconds);
    // Must follow showFor(), which resets it to false.
    untilActed = true;
}

void ViewNotice::showFor(const std::string& message, double seconds) {
    text = message;
    untilActed = false;
    wasShown = true;
    toldInFull = false;
    // Otherwise an earlier notice's timeout would still run and take the new one away too soon.
    Fl::remove_timeout(expired, this);
    Fl::add_timeout(seconds, expired, this);
    if (redraw) redraw();
}

void ViewNotice::userActed() {
    if (untilActed) clear();
}

void ViewNotice::clear() {
    Fl::remove_timeout(expired, this);
    untilActed = false;
    text.clear();
    if (wasShown && redraw) redraw();
}

std::string ViewNotice::fitted(const std::string& text, int width,
                               const std::function<double(const std::string&)>& measure) {
    if (measure(text) <= width) return text;
    // The longest start, ended at a whole character, that fits with "...".
    std::size_t keep = text.size();
    while (keep > 0) {
        // Steps back over continuation bytes (10xxxxxx) to a character's first byte: for "aé", 3
        // bytes long, keep goes 3, 2, 1, which leaves "a...".
        do --keep;
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80);
        const std::string shortened = text.substr(0, keep) + "...";
        if (measure(shortened) <= width) return shortened;
    }
    return "...";
}

void ViewNotice::draw(int width, int height, int bottom) const {
    drawOverView(width, height, [&] {
        glColor3f(0.1f, 0.1f, 0.1f);
        glRecti(0, bottom, width, bottom + BandHeight);
        glColor3f(1, 1, 0.6f);
        chooseOverlayFont(FL_HELVETICA, 14);
        const std::string shown = fitted(text, width - 2 * TextMargin, [](const std::string& part) {
            return gl_width(part.c_str(), int(part.size()));
        });
        // A notice cut short at the view's edge is given whole on standard
        // error, once.
        if (shown != text && !toldInFull) {
            std::fprintf(stderr, "moundry: %s\n", text.c_str());
            toldInFull = true;
        }
        drawWords(shown.c_str(), TextMargin, float(bottom + 7));
    });
}
