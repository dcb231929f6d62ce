// Long random runs of mouse events through the world camera: pushes with every
// button, single and double clicks, drags inside and far outside the view,
// releases without a push, Alt pressed and released mid-drag, wheel turns and
// events the camera does not use. After every event the camera's answer, its
// drag mode and its redraw request follow the drag state table, and every
// matrix it hands GL is finite.

#include "render/OrbitCamera.h"

#include "support/ShownWindows.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// What the drag state table says an event must give.
struct Expected {
    int result;
    int dragMode;
    bool redraw;
};

Expected stateTable(int event, int button, bool doubleClick, bool alt, int mode) {
    switch (event) {
    case FL_PUSH:
        if (button != 3) return {0, 0, false};
        if (doubleClick) return {1, 0, true};
        return {1, alt ? 2 : 1, true};
    case FL_RELEASE: return mode == 0 ? Expected{0, 0, false} : Expected{1, 0, true};
    case FL_DRAG: return mode == 0 ? Expected{0, 0, false} : Expected{1, mode, true};
    case FL_MOUSEWHEEL: return {1, mode, true};
    default: return {0, mode, false};
    }
}

bool allFinite(GLenum matrix) {
    GLfloat m[16];
    glGetFloatv(matrix, m);
    for (GLfloat v : m)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

TEST(CameraEventSequence, EveryEventFollowsTheStateTableAndKeepsTheMatricesFinite) {
    Fl_Gl_Window* display = shownDisplay(625, 590);
    display->make_current();
    const int events[] = {FL_PUSH,       FL_PUSH, FL_DRAG,  FL_DRAG,  FL_DRAG,    FL_RELEASE,
                          FL_MOUSEWHEEL, FL_MOVE, FL_ENTER, FL_LEAVE, FL_KEYDOWN, FL_FOCUS};

    for (unsigned run = 1; run <= 20; ++run) {
        std::mt19937 random(run);
        auto pick = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        OrbitCamera camera;
        camera.setup(display, 40, 250, 0, 0, 0);
        camera.spin(0.2f, 0.4f, 0);

        for (int step = 0; step < 2000; ++step) {
            const int event = events[pick(0, int(std::size(events)) - 1)];
            const int button = pick(1, 3);
            const bool doubleClick = pick(0, 4) == 0;
            const bool alt = pick(0, 1) == 1;
            // Mostly inside the view, sometimes far outside it on any side.
            const bool far = pick(0, 3) == 0;
            Fl::e_x = far ? pick(-5000, 5000) : pick(0, 624);
            Fl::e_y = far ? pick(-5000, 5000) : pick(0, 589);
            Fl::e_keysym = FL_Button + button;
            Fl::e_clicks = doubleClick ? 1 : 0;
            Fl::e_state = alt ? FL_ALT : 0;
            Fl::e_dy = pick(-2, 2);

            const Expected expected = stateTable(event, button, doubleClick, alt, camera.dragMode);
            display->clear_damage();
            const int result = camera.handle(event);
            const bool redraw = (display->damage() & FL_DAMAGE_CHILD) != 0;

            ASSERT_EQ(result, expected.result) << "run " << run << ", step " << step;
            ASSERT_EQ(camera.dragMode, expected.dragMode) << "run " << run << ", step " << step;
            ASSERT_EQ(redraw, expected.redraw) << "run " << run << ", step " << step;

            camera.setProjection(true);
            ASSERT_TRUE(allFinite(GL_PROJECTION_MATRIX)) << "run " << run << ", step " << step;
            ASSERT_TRUE(allFinite(GL_MODELVIEW_MATRIX)) << "run " << run << ", step " << step;
        }
    }
}
