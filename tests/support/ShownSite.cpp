/*
 * Drives a site window in tests by filling in the toolkit's global event state (Fl::e_*) and then
 * calling its handlers. Keys go through Fl::handle, while mouse events go straight to the site
 * view. Searches between world points and view pixels run under the world camera's matrices, which
 * are pushed before and popped after. Snapshots are compared bit for bit, and drawn frames are
 * read back from the view's back buffer.
 */
#include "support/ShownSite.h"

#include "app/SiteDisplay.h"
#include "app/SiteRoster.h"
#include "controls/MachinePicking.h"
#include "machines/Machine.h"
#include "support/WindowProjection.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// As in the program, machines are never deleted; kept reachable here so the
// leak check sees no loss (the list itself is never destroyed, as the leak
// check runs after the static destructors).
std::vector<Machine*>& keptMachines() {
    static std::vector<Machine*>* kept = new std::vector<Machine*>;
    return *kept;
}

void addSite(MoundryWindow* window) {
    addSiteMachines(window);
    // Copies the pointers out of the window's own list, so they stay reachable once the window is
    // deleted.
    keptMachines().insert(keptMachines().end(), window->site.machines().begin(),
                          window->site.machines().end());
}

// Unlike ==, memcmp tells 0.0 from -0.0 and matches a NaN with the same bits. Empty vectors skip
// it, as their data() may be null.
bool sameFloats(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

}  // namespace

void ShownSiteTest::SetUp() {
    ShownSiteWindowTest::SetUp();
    addSite(window);
}

// Pointers a test took to the old window or its widgets dangle after this call.
void ShownSiteTest::freshSite() {
    Fl::focus(nullptr);
    TearDown();
    SetUp();
}

bool ShownSiteTest::press(int key, int state, const char* text) {
    // A key goes to the focused widget first; the X server may have given
    // the focus to another test window shown before this one (the GL test
    // context's), which would take the key instead.
    if (!window->contains(Fl::focus())) Fl::focus(window);
    Fl::e_keysym = key;
    Fl::e_state = state;
    // The toolkit may rewrite the text (it retries a letter in the other
    // case), so it gets a copy it can write.
    static char typed[16];
    // Static, as Fl::e_text still points here after the return; text beyond 15 characters is cut.
    std::snprintf(typed, sizeof typed, "%s", text);
    Fl::e_text = typed;
    Fl::e_length = int(std::strlen(typed));
    return Fl::handle(FL_KEYBOARD, window) != 0;
}

void ShownSiteTest::wheelView(int x, int y, int dy) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_dx = 0;
    Fl::e_dy = dy;
    Fl::e_state = 0;
    Fl::e_number = FL_MOUSEWHEEL;
    window->view->handle(FL_MOUSEWHEEL);
}

void ShownSiteTest::clickView(int x, int y, int button) {
    Fl::e_x = x;
    Fl::e_y = y;
    // Root coordinates add both offsets: a window at 50 with its view at 10 puts x = 300 at 360.
    Fl::e_x_root = window->x() + window->view->x() + x;
    Fl::e_y_root = window->y() + window->view->y() + y;
    Fl::e_keysym = FL_Button + button;
    Fl::e_state = FL_BUTTON(button);
    Fl::e_clicks = 0;
    Fl::e_is_click = 1;
    Fl::e_number = FL_PUSH;
    window->view->handle(FL_PUSH);
    Fl::e_state = 0;
    Fl::e_number = FL_RELEASE;
    window->view->handle(FL_RELEASE);
}

void ShownSiteTest::dragView(int event, int x, int y, int state) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = window->x() + window->view->x() + x;
    Fl::e_y_root = window->y() + window->view->y() + y;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    // Callers pass modifiers only: FL_SHIFT with FL_DRAG becomes FL_SHIFT | FL_BUTTON1, while a
    // release no longer holds the button.
    Fl::e_state = state | (event == FL_RELEASE ? 0 : FL_BUTTON1);
    Fl::e_number = event;
    if (event == FL_PUSH) window->handle(FL_PUSH);  // the window hears of every press
    window->view->handle(event);
    Fl::e_state = 0;
}

void ShownSiteTest::pixelOn(Machine& machine, int& x, int& y) {
    WindowPoint at{};
    withWorldCamera([&] { at = projectToWindow(machine.parameters[0], 2, machine.parameters[1]); });
    // GL counts rows from the bottom and events from the top: in a view 600 high, GL row 100 is
    // event row 499.
    const int cx = int(at.x), cy = window->viewHeight() - 1 - int(at.y);
    // Tries squares of growing reach, 0 to 28 pixels in steps of 2, so the first hit lies in the
    // smallest square that has one.
    for (int r = 0; r < 30; r += 2)
        for (int dx = -r; dx <= r; dx += 2)
            for (int dy = -r; dy <= r; dy += 2)
                if (machineAt(*window, cx + dx, cy + dy) == &machine) {
                    x = cx + dx;
                    y = cy + dy;
                    return;
                }
    // Does not stop the test: x and y keep the caller's values.
    ADD_FAILURE() << "no pixel shows " << machine.name;
}

void ShownSiteTest::groundUnder(int x, int y, double& gx, double& gz) {
    withWorldCamera([&] {
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        double near[3], far[3];
        const double row = window->viewHeight() - y;
        // Depths 0 and 1 give the pixel's points on the near and far planes, the two ends of its
        // line of sight.
        gluUnProject(x, row, 0, modelview, projection, viewport, &near[0], &near[1], &near[2]);
        gluUnProject(x, row, 1, modelview, projection, viewport, &far[0], &far[1], &far[2]);
        // Where the line meets height 0: from 10 down to -30, t = 10 / 40 = 0.25. A level line
        // would divide by zero.
        const double t = near[1] / (near[1] - far[1]);
        gx = near[0] + t * (far[0] - near[0]);
        gz = near[2] + t * (far[2] - near[2]);
    });
}

// Each call with true needs one with false after it, or the matrix stacks stay pushed. The
// viewport is not put back.
void ShownSiteTest::worldCameraLoaded(bool loaded) {
    window->makeViewCurrent();
    if (loaded) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glViewport(0, 0, window->viewWidth(), window->viewHeight());
        window->site.camera().setProjection(true);
    } else {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
}

SiteSnapshot ShownSiteTest::snapshot() const {
    SiteSnapshot shot;
    for (const Machine* machine : window->site.machines())
        shot.parameters.push_back(machine->parameters);
    for (const Rock& rock : window->site.rocks())
        shot.rocks.insert(shot.rocks.end(), {rock.x, rock.y, rock.z});
    return shot;
}

bool sameBits(const SiteSnapshot& a, const SiteSnapshot& b) {
    // Equal counts are settled first, so the loop can index both lists.
    if (a.parameters.size() != b.parameters.size() || !sameFloats(a.rocks, b.rocks)) return false;
    for (std::size_t i = 0; i < a.parameters.size(); ++i)
        if (!sameFloats(a.parameters[i], b.parameters[i])) return false;
    return true;
}

std::vector<unsigned char> backBufferPicture(Fl_Gl_Window* view) {
    view->make_current();
    glFinish();
    std::vector<unsigned char> rgb(std::size_t(view->w() * view->h() * 3));
    // The default alignment of 4 would pad rows (101 pixels: 303 bytes to 304) and overrun the
    // buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, view->w(), view->h(), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}
