#include "render/OrbitCamera.h"

#include "machines/tracked/Excavator.h"
#include "render/ClipPlanes.h"
#include "render/DrawnBounds.h"
#include "support/CameraEvents.h"
#include "support/GlTestContext.h"
#include "support/ShownWindows.h"
#include "support/WindowProjection.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const float Pi = float(std::acos(-1.0));

// The camera at the site view's start pose, serving a 600 x 400 view (its
// centre on pixel (300, 200)).
OrbitCamera startCamera() {
    return startCamera(shownDisplay(600, 400));
}

// A drag with `button` (Alt held when `alt`) through the given pixels.
void dragThrough(OrbitCamera& camera, int button, bool alt, const std::vector<int>& xy) {
    setPointer(xy[0], xy[1], button, alt);
    camera.handle(FL_PUSH);
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
        setPointer(xy[i], xy[i + 1], button, alt);
        camera.handle(FL_DRAG);
    }
    camera.handle(FL_RELEASE);
}

// The orientation shown as a row-major matrix: row i is the eye's axis i in
// world coordinates, column j the world's axis j in eye coordinates.
std::vector<float> orientation(const OrbitCamera& camera) {
    float m[16];
    (camera.dragRotation * camera.rotation).toMatrix(m);
    return std::vector<float>(m, m + 16);
}

// The world point in the middle of the view at the camera's distance.
void pointInTheMiddle(const OrbitCamera& camera, float point[3]) {
    const std::vector<float> m = orientation(camera);
    point[0] = camera.centreX + m[0] * camera.panX + m[4] * camera.panY;
    point[1] = camera.centreY + m[1] * camera.panX + m[5] * camera.panY;
    point[2] = camera.centreZ + m[2] * camera.panX + m[6] * camera.panY;
}

// The camera's matrices as GL builds them.
struct Matrices {
    double modelview[16], projection[16];
    int viewport[4];
};
Matrices matricesOf(OrbitCamera& camera) {
    makeTestContextCurrent();
    Matrices out;
    camera.setProjection(true);
    glGetDoublev(GL_MODELVIEW_MATRIX, out.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, out.projection);
    out.viewport[0] = out.viewport[1] = 0;
    out.viewport[2] = camera.display->w();
    out.viewport[3] = camera.display->h();
    return out;
}

// The distance from the eye to the farthest point of the sphere round `box`.
double farthestPoint(OrbitCamera& camera, const SceneBox& box) {
    const Matrices m = matricesOf(camera);
    const double p[] = {box.centre(0), box.centre(1), box.centre(2)};
    double e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = m.modelview[i] * p[0] + m.modelview[4 + i] * p[1] + m.modelview[8 + i] * p[2] +
               m.modelview[12 + i];
    return std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]) + box.radius();
}

SceneBox boxOf(float x0, float y0, float z0, float x1, float y1, float z1) {
    SceneBox box;
    box.add(x0, y0, z0);
    box.add(x1, y1, z1);
    return box;
}

// The floor of the site, 200 across.
const SceneBox Floor = boxOf(-100, 0, -100, 100, 0, 100);

}  // namespace

TEST(CameraFraming, AMiddleDragPansExactlyAsAnAltRightDrag) {
    const std::vector<std::vector<int>> drags = {
        {300, 200, 360, 200, 450, 260},
        {100, 50, 110, 52, 700, -30, 650, 380},  // out of the view and back
    };
    for (const std::vector<int>& drag : drags) {
        OrbitCamera alt = startCamera(), middle = startCamera();
        middle.middleButtonPans = true;
        dragThrough(alt, FL_RIGHT_MOUSE, true, drag);
        dragThrough(middle, FL_MIDDLE_MOUSE, false, drag);
        EXPECT_NE(alt.panX, 0);
        EXPECT_EQ(middle.panX, alt.panX);
        EXPECT_EQ(middle.panY, alt.panY);
        EXPECT_EQ(orientation(middle), orientation(alt));
        EXPECT_EQ(middle.distance, alt.distance);
        const Matrices a = matricesOf(alt), b = matricesOf(middle);
        EXPECT_EQ(std::memcmp(a.modelview, b.modelview, sizeof a.modelview), 0);
    }
    // The camera of the set-up view keeps a middle push unused.
    OrbitCamera plain = startCamera();
    setPointer(300, 200, FL_MIDDLE_MOUSE);
    EXPECT_EQ(plain.handle(FL_PUSH), 0);
}

TEST(CameraFraming, TheLevelOrbitNeverRollsTheHorizon) {
    struct Case {
        const char* what;
        std::vector<int> drag;
        bool turns, tilts;
    };
    const std::vector<Case> cases = {
        {"sideways", {300, 200, 340, 200, 420, 200}, true, false},
        {"up and down", {300, 200, 300, 150, 300, 120}, false, true},
        {"slantwise from a corner", {20, 20, 90, 140, 580, 390}, true, true},
        {"far out of the view", {300, 200, 2000, -900, -1450, 1400}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrbitCamera camera = startCamera();
        camera.levelOrbit = true;
        // The first drag levels the start view's roll; later ones keep it level.
        dragThrough(camera, FL_RIGHT_MOUSE, false, {300, 200, 300, 200});
        float yaw0, pitch0;
        camera.levelAngles(yaw0, pitch0);
        for (int round = 0; round < 3; ++round) {
            camera.levelAngles(yaw0, pitch0);
            dragThrough(camera, FL_RIGHT_MOUSE, false, c.drag);
            const std::vector<float> m = orientation(camera);
            EXPECT_NEAR(m[1], 0, 1e-6f) << "the vertical stays upright in the view";
            EXPECT_NEAR(m[0] * m[0] + m[2] * m[2], 1, 1e-5f) << "the view's right is level";
            float yaw, pitch;
            camera.levelAngles(yaw, pitch);
            EXPECT_LE(std::fabs(pitch), Pi / 2 + 1e-5f);
            if (round == 0) {  // later rounds may stop at straight down or up
                EXPECT_EQ(std::fabs(pitch - pitch0) > 1e-5f, c.tilts);
                EXPECT_EQ(std::fabs(yaw - yaw0) > 1e-5f, c.turns);
            }
        }
    }

    // A drag across the whole view turns the site round once.
    OrbitCamera camera = startCamera();
    camera.levelOrbit = true;
    dragThrough(camera, FL_RIGHT_MOUSE, false, {0, 200, 1, 200});
    const std::vector<float> before = orientation(camera);
    dragThrough(camera, FL_RIGHT_MOUSE, false, {0, 200, 600, 200});
    const std::vector<float> after = orientation(camera);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(after[i], before[i], 1e-4f) << i;
}

TEST(CameraFraming, TheLevelOrbitsWheelKeepsTheSiteInsideTheFarPlaneAndTheEyeOutOfIt) {
    OrbitCamera camera = startCamera();
    camera.levelOrbit = true;
    camera.site = Floor;
    // Out: every step the world camera's own 1.1 until the next would put the site past
    // the far plane.
    Fl::e_dy = -1;
    for (int i = 0; i < 60; ++i) {
        const float before = camera.distance;
        camera.handle(FL_MOUSEWHEEL);
        if (camera.distance == before) break;
        EXPECT_EQ(camera.distance, before * OrbitCamera::ZoomOutStep);
    }
    EXPECT_LE(farthestPoint(camera, Floor), FarPlane);
    const float outmost = camera.distance;
    camera.distance = outmost * OrbitCamera::ZoomOutStep;
    EXPECT_GT(farthestPoint(camera, Floor), FarPlane) << "one more step would lose the site";
    camera.distance = outmost;
    EXPECT_GT(outmost, 250);

    // In: every step the world camera's own until the eye would come nearer than the
    // least distance to what it turns about.
    Fl::e_dy = 1;
    for (int i = 0; i < 200; ++i) {
        const float before = camera.distance;
        camera.handle(FL_MOUSEWHEEL);
        if (camera.distance == before) break;
        EXPECT_EQ(camera.distance, before * OrbitCamera::ZoomInStep);
    }
    EXPECT_GE(camera.distance, OrbitCamera::NearestDistance);
    EXPECT_LT(camera.distance * OrbitCamera::ZoomInStep, OrbitCamera::NearestDistance);

    // The arcball keeps the world camera's own wheel without bound.
    camera.levelOrbit = false;
    camera.handle(FL_MOUSEWHEEL);
    EXPECT_LT(camera.distance, OrbitCamera::NearestDistance);
}

TEST(CameraFraming, FramingFitsTheBoxInTheViewAroundItsMiddle) {
    const SceneBox boxes[] = {
        boxOf(60, 0, 0, 80, 15, 20),          // a machine off the middle
        Floor,                                // the whole site
        boxOf(-1000, -5, 300, -990, 5, 310),  // far away
        boxOf(3, 3, 3, 3, 3, 3),              // a single point
    };
    for (const SceneBox& box : boxes) {
        SCOPED_TRACE(box.min[0]);
        OrbitCamera camera = startCamera();
        dragThrough(camera, FL_RIGHT_MOUSE, true, {300, 200, 350, 260});  // panned first
        camera.frame(box);
        EXPECT_EQ(camera.panX, 0);
        EXPECT_EQ(camera.panY, 0);
        EXPECT_GE(camera.distance, OrbitCamera::NearestDistance);
        const Matrices m = matricesOf(camera);  // now current, with the view's viewport
        glViewport(m.viewport[0], m.viewport[1], m.viewport[2], m.viewport[3]);
        const WindowPoint middle = projectToWindow(box.centre(0), box.centre(1), box.centre(2));
        EXPECT_NEAR(middle.x, 300, 1e-3);
        EXPECT_NEAR(middle.y, 200, 1e-3);
        for (int corner = 0; corner < 8; ++corner) {
            const WindowPoint p = projectToWindow(corner & 1 ? box.max[0] : box.min[0],
                                                  corner & 2 ? box.max[1] : box.min[1],
                                                  corner & 4 ? box.max[2] : box.min[2]);
            EXPECT_GT(p.x, 0);
            EXPECT_LT(p.x, 600);
            EXPECT_GT(p.y, 0);
            EXPECT_LT(p.y, 400);
            EXPECT_GT(p.depth, 0) << "beyond the near plane";
            EXPECT_LT(p.depth, 1) << "before the far plane";
        }
    }
    // An empty box changes nothing; a set-up brings the origin back.
    OrbitCamera camera = startCamera();
    camera.frame(SceneBox());
    EXPECT_EQ(camera.distance, 250);
    camera.frame(boxes[0]);
    setPointer(300, 200, FL_RIGHT_MOUSE, false, 1);
    camera.handle(FL_PUSH);
    EXPECT_EQ(camera.centreX, 0);
    EXPECT_EQ(camera.centreY, 0);
    EXPECT_EQ(camera.centreZ, 0);
    EXPECT_EQ(camera.distance, 250);
}

TEST(CameraFraming, PlanAndSideViewsKeepThePointInTheMiddle) {
    OrbitCamera camera = startCamera();
    dragThrough(camera, FL_RIGHT_MOUSE, true, {300, 200, 340, 170});
    dragThrough(camera, FL_RIGHT_MOUSE, false, {300, 200, 380, 240});
    float before[3];
    pointInTheMiddle(camera, before);
    const float distance = camera.distance;

    camera.planView();
    std::vector<float> m = orientation(camera);
    // World up comes out of the screen, north (-Z) points up the view.
    EXPECT_NEAR(m[2 * 4 + 1], 1, 1e-6f);
    EXPECT_NEAR(-m[1 * 4 + 2], 1, 1e-6f);
    float after[3];
    pointInTheMiddle(camera, after);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], before[i], 1e-3f) << i;
    EXPECT_EQ(camera.distance, distance);

    // The side view from the plan view looks north, level.
    camera.sideView();
    m = orientation(camera);
    EXPECT_NEAR(m[1 * 4 + 1], 1, 1e-6f) << "world up is the view's up";
    EXPECT_NEAR(m[2 * 4 + 2], 1, 1e-6f) << "looking along -Z";
    pointInTheMiddle(camera, after);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], before[i], 1e-3f) << i;

    // From any view, the side view keeps the heading and levels the rest.
    OrbitCamera turned = startCamera();
    turned.levelOrbit = true;
    dragThrough(turned, FL_RIGHT_MOUSE, false, {300, 200, 410, 150});
    float yaw, pitch;
    turned.levelAngles(yaw, pitch);
    turned.sideView();
    float sideYaw, sidePitch;
    turned.levelAngles(sideYaw, sidePitch);
    EXPECT_NEAR(sideYaw, yaw, 1e-5f);
    EXPECT_NEAR(sidePitch, 0, 1e-6f);
}

TEST(CameraFraming, TheBoxOfADrawingHoldsEveryPointItDraws) {
    makeTestContextCurrent();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const SceneBox box = drawnBounds([] {
        glPushMatrix();
        glTranslatef(10, 1, -5);
        glBegin(GL_TRIANGLES);
        glVertex3f(0, 0, 0);
        glVertex3f(2, 0, 0);
        glVertex3f(0, 3, 0);
        glEnd();
        glPopMatrix();
        glBegin(GL_LINES);
        glVertex3f(-40.5f, 2, 7);
        glVertex3f(-40, 2, 8);
        glEnd();
        glBegin(GL_POINTS);
        glVertex3f(0, -6.25f, 0);
        glEnd();
    });
    const float expected[2][3] = {{-40.5f, -6.25f, -5}, {12, 4, 8}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.min[i], expected[0][i], 0.05f) << i;
        EXPECT_NEAR(box.max[i], expected[1][i], 0.05f) << i;
    }
    GLint after[4];
    glGetIntegerv(GL_VIEWPORT, after);
    EXPECT_EQ(std::vector<GLint>(after, after + 4), std::vector<GLint>(viewport, viewport + 4));
    GLint mode;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    EXPECT_EQ(mode, GL_RENDER);
    EXPECT_TRUE(drawnBounds([] {}).empty());

    // A machine's box: the excavator's every vertex, as GL's feedback gives them.
    Excavator excavator("Excavator", 70, 10, 180, 0, 45, 100, 50);
    const SceneBox machine = drawnBounds([&] { excavator.draw(); });
    SceneBox seen;
    for (const FeedbackVertex& v : polygonVertices(captureFeedback([&] { excavator.draw(); })))
        seen.add(v.x, v.y, v.z);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(machine.min[i], seen.min[i], 0.5f) << i;
        EXPECT_NEAR(machine.max[i], seen.max[i], 0.5f) << i;
    }
    EXPECT_GT(machine.radius(), 10);
}
