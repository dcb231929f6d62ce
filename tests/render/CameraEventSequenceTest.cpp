// Long random runs of mouse events through the world camera: pushes with every
// button, single and double clicks, drags inside and far outside the view,
// releases without a push, Alt pressed and released mid-drag, wheel turns and
// events the camera does not use; now and then a long run of wheel turns one
// way (to either end of the floats) or a pan drag far outside the view, at
// whatever distance the camera has reached. After every event the camera's
// answer, its drag mode and its redraw request follow the drag state table,
// its distance is positive and finite, its pan finite, and every matrix it
// hands GL is finite.

#include "render/OrbitCamera.h"

#include "support/CameraEvents.h"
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
        if (button != FL_RIGHT_MOUSE) return {0, OrbitCamera::Idle, false};
        if (doubleClick) return {1, OrbitCamera::Idle, true};
        return {1, alt ? OrbitCamera::Panning : OrbitCamera::Rotating, true};
    case FL_RELEASE:
        return mode == OrbitCamera::Idle ? Expected{0, OrbitCamera::Idle, false}
                                         : Expected{1, OrbitCamera::Idle, true};
    case FL_DRAG:
        return mode == OrbitCamera::Idle ? Expected{0, OrbitCamera::Idle, false}
                                         : Expected{1, mode, true};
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
        OrbitCamera camera = startCamera(display);

        // Events of the current run, when one is going: wheel turns all one
        // way, or a pan drag (its push first, then motions far out).
        int wheelRun = 0, wheelRunDy = 0, panRun = 0;
        for (int step = 0; step < 4000; ++step) {
            if (wheelRun == 0 && panRun == 0) {
                const int roll = pick(0, 199);
                if (roll == 0) {
                    wheelRun = pick(300, 1500);
                    wheelRunDy = pick(0, 1) ? -1 : pick(0, 1);
                } else if (roll == 1) {
                    panRun = pick(2, 40);
                }
            }
            int event = events[pick(0, int(std::size(events)) - 1)];
            int button = pick(FL_LEFT_MOUSE, FL_RIGHT_MOUSE);
            bool doubleClick = pick(0, 4) == 0;
            bool alt = pick(0, 1) == 1;
            // Mostly inside the view, sometimes far outside it on any side.
            const bool far = pick(0, 3) == 0;
            int x = far ? pick(-5000, 5000) : pick(0, 624);
            int y = far ? pick(-5000, 5000) : pick(0, 589);
            Fl::e_dy = pick(-2, 2);
            if (wheelRun > 0) {
                --wheelRun;
                event = FL_MOUSEWHEEL;
                Fl::e_dy = wheelRunDy;
            } else if (panRun > 0) {
                const bool starting = camera.dragMode != OrbitCamera::Panning;
                --panRun;
                event = starting ? FL_PUSH : (panRun == 0 ? FL_RELEASE : FL_DRAG);
                button = FL_RIGHT_MOUSE;
                doubleClick = false;
                alt = true;
                if (!starting) {
                    x = pick(-30000, 30000);
                    y = pick(-30000, 30000);
                }
            }
            setPointer(x, y, button, alt, doubleClick ? 1 : 0);

            const Expected expected = stateTable(event, button, doubleClick, alt, camera.dragMode);
            display->clear_damage();
            const int result = camera.handle(event);
            const bool redraw = (display->damage() & FL_DAMAGE_CHILD) != 0;

            ASSERT_EQ(result, expected.result) << "run " << run << ", step " << step;
            ASSERT_EQ(camera.dragMode, expected.dragMode) << "run " << run << ", step " << step;
            ASSERT_EQ(redraw, expected.redraw) << "run " << run << ", step " << step;

            ASSERT_TRUE(std::isfinite(camera.distance) && camera.distance > 0)
                << "run " << run << ", step " << step << ": distance " << camera.distance;
            ASSERT_TRUE(std::isfinite(camera.panX) && std::isfinite(camera.panY))
                << "run " << run << ", step " << step;

            camera.setProjection(true);
            ASSERT_TRUE(allFinite(GL_PROJECTION_MATRIX)) << "run " << run << ", step " << step;
            ASSERT_TRUE(allFinite(GL_MODELVIEW_MATRIX)) << "run " << run << ", step " << step;
        }
    }
}
