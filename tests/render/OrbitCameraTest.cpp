/*
 * Drives the orbit camera with made-up FLTK events and checks its fields and the GL matrices it
 * loads. A right-button push starts a turn, or a pan with Alt; drags recompute it from the push
 * point, and a release ends it. The orientation shown is dragRotation * rotation: the running turn
 * stays in the first until a push or spin folds it into the second. setPointer and Fl::e_dy fill
 * FLTK's global event state, so they must come before the handle call that reads them. Cameras
 * with a display share one window, and setProjection needs the test context current.
 */
#include "render/OrbitCamera.h"

#include "support/CameraEvents.h"
#include "support/GlTestContext.h"
#include "support/ShownWindows.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>
#include "support/QuaternionChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The window the camera serves. 600 x 400 puts the centre of the view on a
// whole pixel (300, 200) and the right edge at x = 600, so pointer positions
// map onto round normalised values.
Fl_Gl_Window* cameraDisplay() {
    return shownDisplay(600, 400);
}

// The world camera as the site view sets it up at start.
OrbitCamera startCamera() {
    // Hands over to the support overload that takes a window. Tests below rely on its pose:
    // distance 250, field of view 40 and a rotation of (0.2, 0.4, 0) with w about 0.894.
    return startCamera(cameraDisplay());
}

// A right-button push at (fromX, fromY) and one drag to (toX, toY), with Alt
// held throughout when `alt`.
void pushAndDrag(OrbitCamera& camera, int fromX, int fromY, int toX, int toY, bool alt = false) {
    setPointer(fromX, fromY, FL_RIGHT_MOUSE, alt);
    camera.handle(FL_PUSH);
    setPointer(toX, toY, FL_RIGHT_MOUSE, alt);
    camera.handle(FL_DRAG);
}

// Hands `event` to the camera and reports whether it asked for a redraw.
struct Handled {
    int result;
    bool redraw;
};
Handled send(OrbitCamera& camera, int event) {
    // Damage left by an earlier event would otherwise count as this one's redraw request. The
    // camera must already have a display, as it is dereferenced here.
    camera.display->clear_damage();
    const int result = camera.handle(event);
    return {result, (camera.display->damage() & FL_DAMAGE_CHILD) != 0};
}

bool isIdentity(const Quaternion& q) {
    return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
}

// Where the current GL modelview puts a world point, in eye coordinates.
std::vector<float> eyePoint(float x, float y, float z) {
    GLfloat m[16];
    // GL returns the matrix by columns, so the entries of one row lie four apart and the
    // translation is in m[12] to m[14]. The test context must be current, with the camera's
    // setProjection already called.
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    std::vector<float> eye(3);
    for (int row = 0; row < 3; ++row)
        eye[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    return eye;
}

void expectPoint(const std::vector<float>& p, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(p[0], x, tolerance);
    EXPECT_NEAR(p[1], y, tolerance);
    EXPECT_NEAR(p[2], z, tolerance);
}

}  // namespace

TEST(OrbitCamera, ConstructorStartsIdleAtDistanceTwentyWithNoDisplay) {
    const OrbitCamera camera;
    EXPECT_TRUE(isIdentity(camera.rotation));
    EXPECT_TRUE(isIdentity(camera.dragRotation));
    EXPECT_EQ(camera.dragMode, OrbitCamera::Idle);
    EXPECT_EQ(camera.lastPanX, 0);
    EXPECT_EQ(camera.lastPanY, 0);
    EXPECT_EQ(camera.panX, 0);
    EXPECT_EQ(camera.panY, 0);
    EXPECT_EQ(camera.distance, 20);
    EXPECT_EQ(camera.startDistance, 20);
    EXPECT_EQ(camera.fieldOfView, 40);
    EXPECT_EQ(camera.startSpinX, 0);
    EXPECT_EQ(camera.startSpinY, 0);
    EXPECT_EQ(camera.startSpinZ, 0);
    EXPECT_EQ(camera.display, nullptr);
}

TEST(OrbitCamera, StartPoseIsTiltedAboutFiftyThreeDegrees) {
    const OrbitCamera camera = startCamera();
    expectQuaternion(camera.rotation, 0.2f, 0.4f, 0, 0.8944272f);
    EXPECT_TRUE(isIdentity(camera.dragRotation));
    EXPECT_EQ(camera.distance, 250);
    EXPECT_EQ(camera.startDistance, 250);
    EXPECT_EQ(camera.fieldOfView, 40);
    EXPECT_EQ(camera.display, cameraDisplay());
    // w is the cosine of half the turn. With 0.2 and 0.4 for x and y it is sqrt(1 - 0.04 - 0.16) =
    // 0.894, whose angle of 26.57 degrees doubles to 53.13.
    EXPECT_NEAR(2 * std::acos(camera.rotation.w) * 180 / M_PI, 53.13, 0.01);
}

TEST(OrbitCamera, SetupStoresItsPoseAndLeavesTheDragAlone) {
    OrbitCamera camera = startCamera();
    // Pan and drag fields get non-zero values first, so zeros afterwards show what setup resets
    // and unchanged ones show what it leaves. A running drag survives: its mode and last pan
    // amounts are not part of the pose.
    camera.panX = 7;
    camera.panY = -3;
    camera.dragMode = OrbitCamera::Panning;
    camera.lastPanX = 5;
    camera.lastPanY = 6;
    camera.setup(cameraDisplay(), 30, 100, 0.6f, 0, 0);
    expectQuaternion(camera.rotation, 0.6f, 0, 0, 0.8f);  // the earlier tilt is gone
    EXPECT_EQ(camera.fieldOfView, 30);
    EXPECT_EQ(camera.distance, 100);
    EXPECT_EQ(camera.startDistance, 100);
    EXPECT_EQ(camera.panX, 0);
    EXPECT_EQ(camera.panY, 0);
    EXPECT_EQ(camera.startSpinX, 0.6f);
    EXPECT_EQ(camera.startSpinY, 0);
    EXPECT_EQ(camera.startSpinZ, 0);
    EXPECT_EQ(camera.dragMode, OrbitCamera::Panning);
    EXPECT_EQ(camera.lastPanX, 5);
    EXPECT_EQ(camera.lastPanY, 6);
}

TEST(OrbitCamera, SpinReadsItsVectorAsAPointOnTheUnitSphere) {
    struct Case {
        float x, y, z;
        Quaternion expected;
    };
    // A vector up to length 1 becomes x, y and z of the quaternion, with w = sqrt(1 - length
    // squared): 0.6 gives 0.8. A longer one is divided by its length and w is 0, so (0, 3, 4), of
    // length 5, becomes (0, 0.6, 0.8, 0).
    const Case cases[] = {
        {0, 0, 0, Quaternion(0, 0, 0, 1)},  // no turn
        {0.6f, 0, 0, Quaternion(0.6f, 0, 0, 0.8f)},
        {0, 0, 1, Quaternion(0, 0, 1, 0)},  // length 1: a half turn
        {2, 0, 0, Quaternion(1, 0, 0, 0)},  // longer: a half turn about its direction
        {0, 3, 4, Quaternion(0, 0.6f, 0.8f, 0)},
    };
    for (const Case& c : cases) {
        OrbitCamera camera;
        camera.spin(c.x, c.y, c.z);
        expectQuaternion(camera.rotation, c.expected.x, c.expected.y, c.expected.z, c.expected.w);
    }
}

TEST(OrbitCamera, SpinFoldsThePendingDragInAndComposesOnTheLeft) {
    OrbitCamera camera;
    const float half = std::sqrt(0.5f);
    camera.rotation = Quaternion(0, half, 0, half);
    camera.dragRotation = Quaternion(half, 0, 0, half);
    // Taken before the call, since spin changes both factors. The two quarter turns together give
    // (0.5, 0.5, 0.5, 0.5). With the half turn about Z on the left the result is (-0.5, 0.5, 0.5,
    // -0.5), while on the right it would be (0.5, -0.5, 0.5, -0.5), so a wrong order is caught.
    const Quaternion shown = camera.dragRotation * camera.rotation;
    camera.spin(0, 0, 1);
    EXPECT_TRUE(isIdentity(camera.dragRotation));
    const Quaternion expected = Quaternion(0, 0, 1, 0) * shown;
    expectQuaternion(camera.rotation, expected.x, expected.y, expected.z, expected.w);
}

TEST(OrbitCamera, ProjectToSpherePullsOutsidePointsOntoTheRim) {
    struct Case {
        float x, y, px, py, pz;
    };
    // Inside the unit circle z is sqrt(1 - x * x - y * y), so (0.6, 0) rises to 0.8. Outside, the
    // point is divided by its distance from the centre and z is 0: (3, 4) becomes (0.6, 0.8, 0).
    // The two rules meet at (1, 0).
    const Case cases[] = {
        {0, 0, 0, 0, 1},   {0.6f, 0, 0.6f, 0, 0.8f}, {0, -0.8f, 0, -0.8f, 0.6f},
        {1, 0, 1, 0, 0},   {3, 4, 0.6f, 0.8f, 0},    {1, 1, std::sqrt(0.5f), std::sqrt(0.5f), 0},
        {-2, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        float px, py, pz;
        projectToSphere(c.x, c.y, px, py, pz);
        EXPECT_NEAR(px, c.px, 1e-6f) << c.x << ", " << c.y;
        EXPECT_NEAR(py, c.py, 1e-6f) << c.x << ", " << c.y;
        EXPECT_NEAR(pz, c.pz, 1e-6f) << c.x << ", " << c.y;
    }
}

TEST(OrbitCamera, NormalizedMouseRunsFromMinusOneToOneWithUpPositive) {
    OrbitCamera camera = startCamera();
    struct Case {
        int ex, ey;
        float x, y;
    };
    // x is 2 * ex / 600 - 1 and y is 1 - 2 * ey / 400, since window rows count downwards: (150,
    // 100) gives (-0.5, 0.5). Nothing is clamped, so a pointer at (900, -200), outside the window,
    // gives (2, 2), which lets drags go on past the edge.
    const Case cases[] = {
        {0, 0, -1, 1},           {600, 400, 1, -1}, {300, 200, 0, 0},
        {150, 100, -0.5f, 0.5f}, {900, -200, 2, 2},
    };
    for (const Case& c : cases) {
        setPointer(c.ex, c.ey);
        float x, y;
        camera.normalizedMouse(x, y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
}

TEST(OrbitCamera, DragFromCentreToRightEdgeTurnsTheSceneHalfWayRound) {
    OrbitCamera camera = startCamera();
    const Quaternion before = camera.rotation;
    pushAndDrag(camera, 300, 200, 600, 200);
    // The centre projects to (0, 0, 1) and the edge to (1, 0, 0). Their cross product (0, 1, 0)
    // gives x, y and z and their dot product 0 gives w, so an arc of 90 degrees makes a turn of
    // 180. rotation itself must not change during the drag, hence its zero tolerance.
    expectQuaternion(camera.dragRotation, 0, 1, 0, 0);
    expectQuaternion(camera.rotation, before.x, before.y, before.z, before.w, 0);
}

TEST(OrbitCamera, DragToTheRightMovesTheFrontOfTheSceneRightByTwiceTheArc) {
    OrbitCamera camera = startCamera();
    camera.resetRotation();
    pushAndDrag(camera, 300, 200, 450, 200);  // x = 0.5: 30 degrees along the sphere
    makeTestContextCurrent();
    camera.setProjection(true);
    // The point in front of the orbit centre turns 60 degrees to the right.
    expectPoint(eyePoint(0, 0, 1), std::sin(M_PI / 3), 0, std::cos(M_PI / 3) - 250);
}

TEST(OrbitCamera, DragIsMeasuredFromTheDownPointNotAccumulated) {
    OrbitCamera camera = startCamera();
    setPointer(300, 200);
    camera.handle(FL_PUSH);
    // The last position is the push point again. Each drag replaces dragRotation with the turn
    // from there, so the earlier three leave no trace; multiplying each turn onto the one before
    // would keep them.
    for (int x : {350, 420, 510, 300}) {
        setPointer(x, 200);
        camera.handle(FL_DRAG);
    }
    expectQuaternion(camera.dragRotation, 0, 0, 0, 1);
}

TEST(OrbitCamera, DragIntoACornerBeyondTheViewKeepsTurning) {
    OrbitCamera camera = startCamera();
    setPointer(300, 200);
    camera.handle(FL_PUSH);
    setPointer(-100, -50);  // x = -4/3, y = 1.25: outside the view, onto the rim
    EXPECT_EQ(camera.handle(FL_DRAG), 1);
    const float length = std::hypot(-4.0f / 3, 1.25f);
    // These come to about (-0.730, 0.684). The cross product of the front point (0, 0, 1) with
    // that rim point is (-py, px, 0), and their dot product is 0.
    const float px = -4.0f / 3 / length, py = 1.25f / length;
    // From the front of the sphere to the rim: a half turn about down x mouse.
    expectQuaternion(camera.dragRotation, -py, px, 0, 0);
}

TEST(OrbitCamera, ReleaseKeepsTheDragTurnUntilTheNextPushFoldsItIn) {
    OrbitCamera camera = startCamera();
    const Quaternion before = camera.rotation;
    pushAndDrag(camera, 300, 200, 450, 200);
    const Quaternion dragged = camera.dragRotation;
    camera.handle(FL_RELEASE);
    expectQuaternion(camera.rotation, before.x, before.y, before.z, before.w, 0);
    expectQuaternion(camera.dragRotation, dragged.x, dragged.y, dragged.z, dragged.w, 0);

    // Where this push lands does not matter. Folding moves the product of both turns into rotation
    // and sets dragRotation to the identity, so the scene does not jump as the next drag begins.
    setPointer(100, 100);
    camera.handle(FL_PUSH);
    const Quaternion folded = dragged * before;
    expectQuaternion(camera.rotation, folded.x, folded.y, folded.z, folded.w);
    EXPECT_TRUE(isIdentity(camera.dragRotation));
}

TEST(OrbitCamera, PanAcrossHalfTheViewMovesTheSceneByHalfTheDistanceWhateverTheSteps) {
    // From x = 0 to x = 0.5 at distance 250: panX ends 125 lower.
    const std::vector<std::vector<int>> paths = {
        {450},
        {330, 360, 390, 420, 450},
        {510, 150, 600, 450},  // past the end, back beyond the start, past the edge
        {450, 450, 450},
    };
    for (const std::vector<int>& path : paths) {
        OrbitCamera camera = startCamera();
        camera.panX = 40;
        camera.panY = -7;
        setPointer(300, 200, FL_RIGHT_MOUSE, true);
        camera.handle(FL_PUSH);
        for (int x : path) {
            setPointer(x, 200, FL_RIGHT_MOUSE, true);
            // Each drag swaps the amount this drag had added so far for the new total, -x *
            // distance. For the third path the totals are -175, 125, -250 and -125, so panX runs
            // through -135, 165, -210 and -85.
            camera.handle(FL_DRAG);
        }
        EXPECT_NEAR(camera.panX, 40 - 125, 1e-3f) << "path of " << path.size() << " steps";
        EXPECT_NEAR(camera.panY, -7, 1e-3f);
    }
}

TEST(OrbitCamera, EachPanDragStartsFromNothingAddedYet) {
    OrbitCamera camera = startCamera();
    for (int drag = 1; drag <= 2; ++drag) {
        pushAndDrag(camera, 300, 200, 450, 200, true);
        camera.handle(FL_RELEASE);
        // If the first drag's total of -125 were carried into the second, the second would find
        // nothing new to add and panX would stay at -125 instead of reaching -250.
        EXPECT_NEAR(camera.panX, -125 * drag, 1e-3f) << "after drag " << drag;
    }
}

TEST(OrbitCamera, PanUpwardLowersPanY) {
    OrbitCamera camera = startCamera();
    pushAndDrag(camera, 300, 200, 300, 100, true);  // y = 0.5
    EXPECT_NEAR(camera.panY, -125, 1e-3f);
    EXPECT_EQ(camera.panX, 0);
}

TEST(OrbitCamera, PanScalesTheWholeDragByTheDistanceCurrentAtEachStep) {
    OrbitCamera camera = startCamera();
    pushAndDrag(camera, 300, 200, 360, 200, true);  // x = 0.2
    EXPECT_NEAR(camera.panX, -50, 1e-3f);
    Fl::e_dy = 1;
    camera.handle(FL_MOUSEWHEEL);
    setPointer(420, 200, FL_RIGHT_MOUSE, true);  // x = 0.4, now nearer in
    camera.handle(FL_DRAG);
    // One step in brings the distance to about 227.27, and the whole drag is scaled by it: -0.4 *
    // 227.27 = -90.9. Adding just the second half at the new distance would give -50 - 45.45 =
    // -95.45.
    EXPECT_NEAR(camera.panX, -0.4f * camera.distance, 1e-3f);
}

TEST(OrbitCamera, PanShowsAsAnEyeSpaceShiftThatFollowsThePointer) {
    OrbitCamera camera = startCamera();
    pushAndDrag(camera, 300, 200, 450, 200, true);
    makeTestContextCurrent();
    camera.setProjection(true);
    expectPoint(eyePoint(0, 0, 0), 125, 0, -250);  // the orbit centre moved right
}

TEST(OrbitCamera, WheelZoomsBySinglePrecisionFactors) {
    // Away from the user (dy < 0) multiplies by 1.1f, towards (dy >= 0) by
    // 0.9090909f. The expected values are the float products; dividing by 1.1
    // or using 1 / 1.1 rounded would give a neighbouring float for 1 and 3.
    struct Case {
        float start;
        int dy;
        float expected;
    };
    const Case cases[] = {
        {3, -1, 3.30000019f}, {100, -4, 110},       {1, 1, 0.909090877f},
        {3, 1, 2.72727251f},  {1, 0, 0.909090877f}, {250, 0, 227.27272f},
    };
    for (const Case& c : cases) {
        OrbitCamera camera = startCamera();
        camera.distance = c.start;
        Fl::e_dy = c.dy;
        setPointer(10, 10, FL_LEFT_MOUSE);
        Fl::e_state = FL_BUTTON1;  // any button state
        const Handled handled = send(camera, FL_MOUSEWHEEL);
        EXPECT_EQ(handled.result, 1);
        EXPECT_TRUE(handled.redraw);
        EXPECT_EQ(camera.distance, c.expected) << c.start << " with dy " << c.dy;
    }
}

TEST(OrbitCamera, ZoomOutThenInReturnsToTheDistanceAndLeavesADragRunning) {
    OrbitCamera camera = startCamera();
    setPointer(300, 200);
    camera.handle(FL_PUSH);
    Fl::e_dy = -1;
    camera.handle(FL_MOUSEWHEEL);
    Fl::e_dy = 1;
    camera.handle(FL_MOUSEWHEEL);
    EXPECT_NEAR(camera.distance, 250, 250 * 2e-7f);
    EXPECT_EQ(camera.dragMode, OrbitCamera::Rotating);
}

TEST(OrbitCamera, ZoomHasNoBound) {
    OrbitCamera camera = startCamera();
    Fl::e_dy = -1;
    for (int i = 0; i < 50; ++i) camera.handle(FL_MOUSEWHEEL);
    // Fifty steps out multiply 250 by about 117, to some 29,000. The 150 steps in that follow
    // leave a net hundred, which divides 250 by about 13,800, to 0.018.
    EXPECT_GT(camera.distance, 1000);
    Fl::e_dy = 1;
    for (int i = 0; i < 150; ++i) camera.handle(FL_MOUSEWHEEL);
    EXPECT_LT(camera.distance, 0.1f);
    EXPECT_GT(camera.distance, 0);
}

TEST(OrbitCamera, WheelStopsAtTheEndsOfTheFloatsAndTheOtherWayStillZooms) {
    const float largest = std::numeric_limits<float>::max();
    const float smallest = std::numeric_limits<float>::min();  // smallest normal float
    struct Case {
        const char* name;
        float start;
        int stoppedDy;  // the direction that would leave the range
        int backDy;
        float back;  // the distance after one step the other way
    };
    // A step whose result would leave the normal floats is dropped: 1.1 / 1.05 is above 1 and
    // would overflow, and 0.9090909 * 1.05 = 0.955 would fall below the smallest normal float. The
    // event is still used and still asks for a redraw, and a step back starts from the unchanged
    // distance.
    const Case cases[] = {
        {"near the largest float", largest / 1.05f, -1, 1, (largest / 1.05f) * 0.9090909f},
        {"near the smallest normal float", smallest * 1.05f, 1, -1, (smallest * 1.05f) * 1.1f},
        {"dy zero counts as towards", smallest * 1.05f, 0, -1, (smallest * 1.05f) * 1.1f},
    };
    for (const Case& c : cases) {
        OrbitCamera camera = startCamera();
        camera.distance = c.start;
        Fl::e_dy = c.stoppedDy;
        const Handled stopped = send(camera, FL_MOUSEWHEEL);
        EXPECT_EQ(stopped.result, 1) << c.name;
        EXPECT_TRUE(stopped.redraw) << c.name;
        EXPECT_EQ(camera.distance, c.start) << c.name;
        Fl::e_dy = c.backDy;
        camera.handle(FL_MOUSEWHEEL);
        EXPECT_EQ(camera.distance, c.back) << c.name;
    }
}

TEST(OrbitCamera, WheelTurnedOutForGoodStillComesBackAsFarAsItWent) {
    OrbitCamera camera = startCamera();
    Fl::e_dy = -1;
    int steps = 0;
    // before starts at 0, which differs from 250, so the loop gets going. It ends on the first
    // turn that leaves the distance as it was, and that turn is counted too. Going from 250 to the
    // largest float at 1.1 a step takes about 872 turns.
    for (float before = 0; before != camera.distance; ++steps) {
        before = camera.distance;
        camera.handle(FL_MOUSEWHEEL);
    }
    --steps;  // the last turn changed nothing
    EXPECT_GT(steps, 800);
    EXPECT_TRUE(std::isfinite(camera.distance));
    // These turns change nothing and must not be stored up, otherwise the same number of steps
    // back in would stop short of 250.
    for (int i = 0; i < 500; ++i) camera.handle(FL_MOUSEWHEEL);
    EXPECT_TRUE(std::isfinite(camera.distance));

    Fl::e_dy = 1;
    for (int i = 0; i < steps; ++i) camera.handle(FL_MOUSEWHEEL);
    EXPECT_NEAR(camera.distance, 250, 0.05f);
}

TEST(OrbitCamera, PanAtEnormousDistancesStaysFinite) {
    // At 3.8e37 each drag across half the view adds 1.9e37: the offset grows
    // until the next drag would pass the largest float, then stays.
    OrbitCamera camera = startCamera();
    camera.distance = 3.8e37f;
    for (int drag = 1; drag <= 30; ++drag) {
        pushAndDrag(camera, 300, 200, 450, 200, true);
        camera.handle(FL_RELEASE);
        ASSERT_TRUE(std::isfinite(camera.panX)) << "after drag " << drag;
    }
    // Seventeen drags reach about -3.23e38; the eighteenth would pass -3.4e38 and is refused, as
    // are the rest.
    EXPECT_LT(camera.panX, -std::numeric_limits<float>::max() + 2e37f);
    EXPECT_EQ(camera.panY, 0);

    // A step whose total is itself beyond the floats is left out; a later
    // step of the same drag is added whole.
    camera = startCamera();
    camera.distance = std::numeric_limits<float>::max() / 2;
    // x is 30000 / 300 - 1 = 99 here, and 99 times half the largest float overflows, so the pan
    // stays as it was.
    pushAndDrag(camera, 300, 200, 30000, 200, true);
    EXPECT_EQ(camera.panX, 0);
    setPointer(301, 200, FL_RIGHT_MOUSE, true);
    camera.handle(FL_DRAG);
    // Equality with the whole total shows that nothing of the refused step was noted as already
    // added.
    EXPECT_EQ(camera.panX, -((301.0f / 600 * 2 - 1) * camera.distance));
}

TEST(OrbitCamera, ReleaseAppliesTheMotionUpToTheReleasePointFirst) {
    struct Case {
        const char* name;
        bool alt;
        int releaseX;
    };
    const Case cases[] = {
        {"turn released beyond the last motion", false, 450},
        {"turn released at the last motion", false, 360},
        {"pan released beyond the last motion", true, 450},
        {"pan released at the last motion", true, 360},
    };
    for (const Case& c : cases) {
        // What a last motion to the release point would have given.
        OrbitCamera expected = startCamera();
        // This camera gets an ordinary drag to the release point. The released one must agree with
        // it to the last bit, since both go through the same arithmetic.
        pushAndDrag(expected, 300, 200, 360, 200, c.alt);
        setPointer(c.releaseX, 200, FL_RIGHT_MOUSE, c.alt);
        expected.handle(FL_DRAG);

        OrbitCamera camera = startCamera();
        pushAndDrag(camera, 300, 200, 360, 200, c.alt);
        const OrbitCamera beforeRelease = camera;
        setPointer(c.releaseX, 200, FL_RIGHT_MOUSE, c.alt);
        const Handled released = send(camera, FL_RELEASE);
        EXPECT_EQ(released.result, 1) << c.name;
        EXPECT_TRUE(released.redraw) << c.name;
        EXPECT_EQ(camera.dragMode, OrbitCamera::Idle) << c.name;
        expectQuaternion(camera.dragRotation, expected.dragRotation.x, expected.dragRotation.y,
                         expected.dragRotation.z, expected.dragRotation.w, 0);
        EXPECT_EQ(camera.panX, expected.panX) << c.name;
        EXPECT_EQ(camera.panY, expected.panY) << c.name;
        if (c.releaseX == 360) {  // nothing left to apply: exactly as before the release
            expectQuaternion(camera.dragRotation, beforeRelease.dragRotation.x,
                             beforeRelease.dragRotation.y, beforeRelease.dragRotation.z,
                             beforeRelease.dragRotation.w, 0);
            EXPECT_EQ(camera.panX, beforeRelease.panX) << c.name;
        }
    }
    // The release ends the drag: a pan released past the motions moves the
    // scene the whole way, and no later motion adds to it.
    OrbitCamera camera = startCamera();
    pushAndDrag(camera, 300, 200, 330, 200, true);
    setPointer(450, 200, FL_RIGHT_MOUSE, true);
    camera.handle(FL_RELEASE);
    EXPECT_NEAR(camera.panX, -125, 1e-3f);
    setPointer(600, 200, FL_RIGHT_MOUSE, true);
    EXPECT_EQ(camera.handle(FL_DRAG), 0);
    EXPECT_NEAR(camera.panX, -125, 1e-3f);
}

TEST(OrbitCamera, RightDoubleClickReturnsToTheSetUpPoseNotTheLaterSpin) {
    OrbitCamera camera = startCamera();
    // Turn, pan and zoom away first.
    pushAndDrag(camera, 300, 200, 400, 150);
    camera.handle(FL_RELEASE);
    // This pan is left without a release, so the double click below also has to end a running
    // drag.
    pushAndDrag(camera, 300, 200, 350, 260, true);
    Fl::e_dy = -1;
    camera.handle(FL_MOUSEWHEEL);

    // The last argument is the click count, which FLTK sets to 1 for the second of two quick
    // clicks. The starting tilt was added by a spin after setup, so the stored start spin is zero
    // and the reset gives the identity, not the tilt.
    setPointer(300, 200, FL_RIGHT_MOUSE, false, 1);
    const Handled handled = send(camera, FL_PUSH);
    EXPECT_EQ(handled.result, 1);
    EXPECT_TRUE(handled.redraw);
    EXPECT_TRUE(isIdentity(camera.rotation));
    EXPECT_TRUE(isIdentity(camera.dragRotation));
    EXPECT_EQ(camera.distance, 250);
    EXPECT_EQ(camera.panX, 0);
    EXPECT_EQ(camera.panY, 0);
    EXPECT_EQ(camera.fieldOfView, 40);
    EXPECT_EQ(camera.dragMode, OrbitCamera::Idle);

    setPointer(500, 300);
    EXPECT_EQ(send(camera, FL_DRAG).result, 0);  // no drag follows
    EXPECT_TRUE(isIdentity(camera.dragRotation));
}

TEST(OrbitCamera, RightDoubleClickRestoresTheStoredSpinVector) {
    OrbitCamera camera;
    camera.setup(cameraDisplay(), 30, 100, 0.6f, 0, 0);
    camera.spin(0, 0.5f, 0);
    // A count of 2, a third quick click, resets as well. The later spin is dropped and the stored
    // (0.6, 0, 0) is applied to the identity, giving w = 0.8.
    setPointer(300, 200, FL_RIGHT_MOUSE, false, 2);
    camera.handle(FL_PUSH);
    expectQuaternion(camera.rotation, 0.6f, 0, 0, 0.8f);
    EXPECT_EQ(camera.fieldOfView, 30);
    EXPECT_EQ(camera.distance, 100);
}

TEST(OrbitCamera, HandleFollowsItsDragStateTable) {
    // One event and what must hold after it. The steps of a sequence run on one camera, so the
    // mode a row expects is the mode the next one starts in.
    struct Step {
        int event;
        int button;
        bool alt;
        int returns;
        int dragMode;
        bool redraw;
    };
    struct Sequence {
        const char* name;
        std::vector<Step> steps;
    };
    constexpr int Left = FL_LEFT_MOUSE, Middle = FL_MIDDLE_MOUSE, Right = FL_RIGHT_MOUSE;
    constexpr int Idle = OrbitCamera::Idle, Rotating = OrbitCamera::Rotating,
                  Panning = OrbitCamera::Panning;
    const std::vector<Sequence> sequences = {
        {"right drag turns; Alt pressed mid-drag changes nothing",
         {{FL_PUSH, Right, false, 1, Rotating, true},
          {FL_DRAG, Right, false, 1, Rotating, true},
          {FL_DRAG, Right, true, 1, Rotating, true},
          {FL_RELEASE, Right, true, 1, Idle, true},
          {FL_RELEASE, Right, false, 0, Idle, false},
          {FL_DRAG, Right, false, 0, Idle, false}}},
        {"Alt right drag pans; Alt released mid-drag changes nothing",
         {{FL_PUSH, Right, true, 1, Panning, true},
          {FL_DRAG, Right, false, 1, Panning, true},
          {FL_RELEASE, Right, false, 1, Idle, true}}},
        {"a left push ends the drag",
         {{FL_PUSH, Right, false, 1, Rotating, true},
          {FL_PUSH, Left, false, 0, Idle, false},
          {FL_DRAG, Left, false, 0, Idle, false},
          {FL_RELEASE, Left, false, 0, Idle, false}}},
        {"a middle push ends the pan",
         {{FL_PUSH, Right, true, 1, Panning, true},
          {FL_PUSH, Middle, true, 0, Idle, false},
          {FL_DRAG, Middle, true, 0, Idle, false},
          {FL_RELEASE, Middle, true, 0, Idle, false}}},
        {"other events are not used and leave the drag running",
         {{FL_PUSH, Right, false, 1, Rotating, true},
          {FL_MOVE, Right, false, 0, Rotating, false},
          {FL_ENTER, Right, false, 0, Rotating, false},
          {FL_LEAVE, Right, false, 0, Rotating, false},
          {FL_KEYDOWN, Right, false, 0, Rotating, false},
          {FL_FOCUS, Right, false, 0, Rotating, false},
          {FL_DRAG, Right, false, 1, Rotating, true}}},
        {"with no drag, release and drag are not used",
         {{FL_RELEASE, Right, false, 0, Idle, false}, {FL_DRAG, Right, true, 0, Idle, false}}},
    };
    for (const Sequence& sequence : sequences) {
        OrbitCamera camera = startCamera();
        int x = 300;
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            const Step& step = sequence.steps[i];
            // The pointer moves ten pixels before each event, so drags have something new to
            // apply.
            setPointer(x += 10, 210, step.button, step.alt);
            const Handled handled = send(camera, step.event);
            EXPECT_EQ(handled.result, step.returns) << sequence.name << ", step " << i;
            EXPECT_EQ(camera.dragMode, step.dragMode) << sequence.name << ", step " << i;
            EXPECT_EQ(handled.redraw, step.redraw) << sequence.name << ", step " << i;
        }
    }
}

TEST(OrbitCamera, ModeChosenAtThePushDecidesWhatTheDragDoes) {
    struct Case {
        const char* what;
        bool altAtPush, altAtDrag;
        bool turned;
        float panX;
    };
    // Alt differs between push and drag in both cases, so a camera reading Alt at the drag would
    // swap the two outcomes.
    const Case cases[] = {
        {"Alt mid-drag still turns", false, true, true, 0},
        {"releasing Alt mid-drag still pans", true, false, false, -125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrbitCamera camera = startCamera();
        setPointer(300, 200, FL_RIGHT_MOUSE, c.altAtPush);
        camera.handle(FL_PUSH);
        setPointer(450, 200, FL_RIGHT_MOUSE, c.altAtDrag);
        camera.handle(FL_DRAG);
        EXPECT_EQ(isIdentity(camera.dragRotation), !c.turned);
        if (c.turned) {
            EXPECT_EQ(camera.panX, 0);
        } else {
            EXPECT_NEAR(camera.panX, c.panX, 1e-3f);
        }
    }
}

TEST(OrbitCamera, SetProjectionLoadsPerspectiveThenPanDistanceAndTurn) {
    OrbitCamera camera = startCamera();
    const float half = std::sqrt(0.5f);
    camera.rotation = Quaternion(0, half, 0, half);      // a quarter turn about Y
    camera.dragRotation = Quaternion(half, 0, 0, half);  // then one about the eye's X
    camera.panX = 3;
    camera.panY = 4;
    camera.distance = 50;

    makeTestContextCurrent();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // This scale must be gone afterwards: given true, setProjection has to load the identity
    // first, or the entries it scales would come out doubled.
    glScalef(2, 2, 2);
    camera.setProjection(true);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const float f = float(1 / std::tan(20 * M_PI / 180));
    // Column-major perspective for 40 degrees, an aspect of 600 / 400, near 0.1 and far 1000. The
    // two planes follow from the depth terms, -(1000 + 0.1) / (1000 - 0.1) and -2 * 1000 * 0.1 /
    // (1000 - 0.1).
    const float expected[16] = {
        f / 1.5f, 0, 0, 0, 0, f, 0, 0, 0, 0, -1000.1f / 999.9f, -1, 0, 0, -200 / 999.9f, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(projection[i], expected[i], 1e-5f) << "projection " << i;

    // T(-3, -4, -50) * R(drag * rotation): X goes to -Z, then up to +Y.
    expectPoint(eyePoint(0, 0, 0), -3, -4, -50);
    // rotation acts before dragRotation. In the other order X would stay put under the turn about
    // X and then go to -Z, ending at (-3, -4, -51).
    expectPoint(eyePoint(1, 0, 0), -3, -3, -50);
    expectPoint(eyePoint(0, 1, 0), -3, -4, -49);
    expectPoint(eyePoint(0, 0, 1), -2, -4, -50);
}

TEST(OrbitCamera, SetProjectionWithoutIdentityMultipliesOntoTheProjection) {
    OrbitCamera camera = startCamera();
    makeTestContextCurrent();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(2, 2, 2);
    camera.setProjection(false);
    GLfloat projection[16];
    glMatrixMode(GL_PROJECTION);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const float f = float(1 / std::tan(20 * M_PI / 180));
    // The scale of 2 stays in front of the perspective and doubles its x and y entries. Entry 11
    // belongs to the w row, which the scale does not touch, so it remains -1.
    EXPECT_NEAR(projection[0], 2 * f / 1.5f, 1e-5f);
    EXPECT_NEAR(projection[5], 2 * f, 1e-5f);
    EXPECT_NEAR(projection[11], -1, 1e-6f);
    glMatrixMode(GL_MODELVIEW);
}
