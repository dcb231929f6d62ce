#include "viewing/CameraKeys.h"

#include "app/SiteDisplay.h"
#include "machines/Machine.h"
#include "render/ClipPlanes.h"
#include "render/OrbitCamera.h"
#include "support/ShownSite.h"
#include "support/ViewChecks.h"
#include "support/ViewReadback.h"
#include "viewing/SiteBounds.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class CameraKeysTest : public ShownSiteTest {
protected:
    OrbitCamera& camera() { return window->site.camera(); }

    // A drag in the view through the given pixels with `button`, `state`
    // held, sent to the view as the toolkit sends it.
    void dragThrough(int button, int state, const std::vector<int>& xy) {
        Fl::e_keysym = FL_Button + button;
        Fl::e_clicks = 0;
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
            Fl::e_x = xy[i];
            Fl::e_y = xy[i + 1];
            Fl::e_state = state | FL_BUTTON(button);
            window->view->handle(i == 0 ? FL_PUSH : FL_DRAG);
        }
        Fl::e_state = state;
        window->view->handle(FL_RELEASE);
    }

    // One wheel notch, away from the user (out) or towards it.
    void wheel(bool out) {
        Fl::e_dy = out ? -1 : 1;
        window->view->handle(FL_MOUSEWHEEL);
    }

    std::vector<unsigned char> drawnPicture() {
        window->makeViewCurrent();
        window->view->draw();
        return backBufferPicture(window->view);
    }

    // The view's matrices as the world camera loads them.
    struct Projection {
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
    };
    Projection projection() {
        window->makeViewCurrent();
        glViewport(0, 0, window->viewWidth(), window->viewHeight());
        camera().setProjection(true);
        Projection p;
        glGetDoublev(GL_MODELVIEW_MATRIX, p.modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, p.projection);
        glGetIntegerv(GL_VIEWPORT, p.viewport);
        return p;
    }

    // Every corner of `box` lands inside the view, and its middle within
    // `slack` pixels of the view's middle.
    void expectFramed(const SceneBox& box, double slack) {
        ASSERT_FALSE(box.empty());
        const Projection p = projection();
        double x, y, z;
        for (int corner = 0; corner < 8; ++corner) {
            gluProject(corner & 1 ? box.max[0] : box.min[0], corner & 2 ? box.max[1] : box.min[1],
                       corner & 4 ? box.max[2] : box.min[2], p.modelview, p.projection, p.viewport,
                       &x, &y, &z);
            EXPECT_GE(x, 0) << "corner " << corner;
            EXPECT_LE(x, p.viewport[2]) << "corner " << corner;
            EXPECT_GE(y, 0) << "corner " << corner;
            EXPECT_LE(y, p.viewport[3]) << "corner " << corner;
            EXPECT_GT(z, 0) << "corner " << corner;
            EXPECT_LT(z, 1) << "corner " << corner;
        }
        gluProject(box.centre(0), box.centre(1), box.centre(2), p.modelview, p.projection,
                   p.viewport, &x, &y, &z);
        EXPECT_NEAR(x, p.viewport[2] / 2.0, slack);
        EXPECT_NEAR(y, p.viewport[3] / 2.0, slack);
    }

    ViewReadback worldView() {
        window->makeViewCurrent();
        camera().setProjection(true);
        return readView();
    }

    std::string notice() const { return window->services.get<ViewNotice>().text; }
};

}  // namespace

// A middle drag and an Alt+right drag along the same path show the same
// picture, one that differs from the view before either.
TEST_F(CameraKeysTest, AMiddleDragShowsThePictureOfAnAltRightDrag) {
    const std::vector<int> path = {300, 200, 340, 210, 420, 260};
    const std::vector<unsigned char> before = drawnPicture();
    dragThrough(FL_RIGHT_MOUSE, FL_ALT, path);
    const std::vector<unsigned char> altRight = drawnPicture();
    window->view->resetCamera();
    dragThrough(FL_MIDDLE_MOUSE, 0, path);
    const std::vector<unsigned char> middle = drawnPicture();
    EXPECT_NE(altRight, before);
    EXPECT_TRUE(middle == altRight) << "the two pans show different pictures";
}

// F frames the chosen machine and Shift+F the whole site, showing the world
// camera; neither is an undo step. F with no machine chosen says so.
TEST_F(CameraKeysTest, FFramesTheChosenMachineAndShiftFTheSite) {
    const std::size_t steps = window->services.get<SiteEditor>().history.undoCount();
    window->setViewpoint(SiteState::Driver);
    press('f');
    EXPECT_NE(notice().find("choose one first"), std::string::npos) << notice();
    EXPECT_EQ(window->site.viewpoint(), SiteState::Driver)
        << "F with nothing to frame moves nothing";

    Machine* machine = window->site.machines()[2];
    window->chooseMachine(machine);
    press('f');
    EXPECT_EQ(window->site.viewpoint(), SiteState::World);
    expectFramed(machineBox(*window, *machine), 1);
    // Fitted, not merely inside: the machine spans a good part of the view.
    const double fitted = camera().distance;
    EXPECT_LT(fitted, 0.5 * camera().startDistance);

    press('f', FL_SHIFT);
    expectFramed(siteBox(*window), 1);
    EXPECT_GT(camera().distance, fitted);
    EXPECT_EQ(window->services.get<SiteEditor>().history.undoCount(), steps);
}

// V looks straight down with north (-Z) at the top of the view; Shift+V
// looks level. Both keep the point in the middle of the view and the
// distance.
TEST_F(CameraKeysTest, VLooksDownNorthUpAndShiftVLevel) {
    press('f', FL_SHIFT);
    const float distance = camera().distance;
    press('v');
    const ViewReadback plan = worldView();
    expectPoint(plan.look, 0, -1, 0, 1e-5);
    expectPoint(plan.up, 0, 0, -1, 1e-5);
    EXPECT_EQ(camera().distance, distance);
    const SceneBox site = siteBox(*window);
    expectFramed(site, 1);

    press('v', FL_SHIFT);
    const ViewReadback side = worldView();
    EXPECT_NEAR(side.look[1], 0, 1e-5);
    expectPoint(side.up, 0, 1, 0, 1e-5);
    EXPECT_EQ(camera().distance, distance);
    const Projection p = projection();
    double x, y, z;
    gluProject(site.centre(0), site.centre(1), site.centre(2), p.modelview, p.projection,
               p.viewport, &x, &y, &z);
    EXPECT_NEAR(x, p.viewport[2] / 2.0, 1);
    EXPECT_NEAR(y, p.viewport[3] / 2.0, 1);
}

// The world camera's own wheel zooms without bound; with the level orbit (O, with a
// notice) the wheel stops where the site would leave the far plane and
// before the eye reaches the point it turns about, and every step within
// is the camera's own step.
TEST_F(CameraKeysTest, TheWheelHasLimitsOnlyWithTheLevelOrbit) {
    for (int i = 0; i < 60; ++i) wheel(true);
    EXPECT_GT(camera().distance, 250 * std::pow(1.1f, 59));
    window->view->resetCamera();

    press('o');
    EXPECT_TRUE(camera().levelOrbit);
    EXPECT_NE(notice().find("Level orbit"), std::string::npos) << notice();
    const SceneBox site = siteBox(*window);
    float last = camera().distance;
    int steps = 0;
    for (int i = 0; i < 60; ++i, last = camera().distance) {
        wheel(true);
        if (camera().distance == last) break;
        EXPECT_EQ(camera().distance, last * OrbitCamera::ZoomOutStep);
        ++steps;
    }
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 60) << "zooming out stops";
    // The farthest point of the site's sphere is inside the far plane, and
    // one step more would take it out.
    const Projection p = projection();
    double e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = p.modelview[i] * site.centre(0) + p.modelview[4 + i] * site.centre(1) +
               p.modelview[8 + i] * site.centre(2) + p.modelview[12 + i];
    EXPECT_LE(std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]) + site.radius(), FarPlane);
    EXPECT_FALSE(camera().wheelStepAllowed(camera().distance * OrbitCamera::ZoomOutStep));

    for (int i = 0; i < 200; ++i) wheel(false);
    EXPECT_GE(camera().distance, OrbitCamera::NearestDistance);
    EXPECT_LT(camera().distance, OrbitCamera::NearestDistance * OrbitCamera::ZoomOutStep);

    press('o');
    EXPECT_FALSE(camera().levelOrbit);
    EXPECT_NE(notice().find("Arcball"), std::string::npos) << notice();
    const float near = camera().distance;
    wheel(false);
    EXPECT_EQ(camera().distance, near * OrbitCamera::ZoomInStep) << "the arcball's wheel is free";
}

// With the level orbit, a sideways drag turns about the vertical and an
// up-down one tilts; the view's up stays in the vertical plane through the
// line of sight, so the horizon never rolls.
TEST_F(CameraKeysTest, TheLevelOrbitsDragsNeverRollTheHorizon) {
    press('o');
    const std::vector<std::vector<int>> drags = {
        {300, 200, 500, 200},
        {300, 200, 310, 350, 120, 40},
        {50, 50, 580, 380, 20, 390},
    };
    for (const std::vector<int>& drag : drags) {
        dragThrough(FL_RIGHT_MOUSE, 0, drag);
        const ViewReadback view = worldView();
        // The eye's right axis (look x up) is level.
        const double right[3] = {view.look[1] * view.up[2] - view.look[2] * view.up[1],
                                 view.look[2] * view.up[0] - view.look[0] * view.up[2],
                                 view.look[0] * view.up[1] - view.look[1] * view.up[0]};
        EXPECT_NEAR(right[1], 0, 1e-5) << "after a drag from " << drag[0] << ", " << drag[1];
        EXPECT_GE(view.up[1], -1e-5) << "never upside down";
    }
}
