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
    gl_draw(text.c_str(), 8.0f, 7.0f);

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
