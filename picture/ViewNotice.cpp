#include "picture/ViewNotice.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

namespace {

void expired(void* notice) {
    static_cast<ViewNotice*>(notice)->clear();
}

}  // namespace

ViewNotice::~ViewNotice() {
    Fl::remove_timeout(expired, this);
}

void ViewNotice::show(Fl_Gl_Window* view, const std::string& message) {
    this->view = view;
    text = message;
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
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glColor3f(0.1f, 0.1f, 0.1f);
    glRecti(0, 0, width, band);
    glColor3f(1, 1, 0.6f);
    gl_font(FL_HELVETICA, 14);
    // Making the font's glyph lists, the toolkit leaves GL's error flag at
    // out-of-memory for glyphs the X font lacks, though the text draws.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The toolkit's GL text draws a space as nothing, so the words are
    // drawn one by one, a space's width apart.
    const double space = gl_width("n") / 2;
    double x = 8;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        gl_draw(word.c_str(), float(x), 7.0f);
        x += gl_width(word.c_str()) + space;
        start = end + 1;
    }

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    glPopAttrib();
}
