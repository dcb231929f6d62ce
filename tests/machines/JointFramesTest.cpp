/*
 * Checks the joint frames a machine leaves behind when it draws, from recording through to the
 * overlay that shows them. Drawing fills a DrawingRecord while recordJoints is set, and
 * worldFrames takes the camera back out of the recorded matrices. The results are held against
 * frames worked out by hand, chained with Placing in the order of the machines' own transforms.
 * The last two tests turn to the display: drawJointFrames has to put GL's state back, and a traced
 * site draw has to be unchanged once the overlays are off again.
 */
#include "machines/DrawingRecord.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/ExampleMachine.h"
#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"
#include "overlays/OverlayDrawing.h"
#include "support/GlTestContext.h"
#include "support/GlTrace.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const double Pi = std::acos(-1.0);

void expectNear3(const Point3& got, double x, double y, double z, double tolerance) {
    EXPECT_NEAR(got.x, x, tolerance);
    EXPECT_NEAR(got.y, y, tolerance);
    EXPECT_NEAR(got.z, z, tolerance);
}

}  // namespace

// A frame marked under a camera comes back in world coordinates: its pivot
// where the model transform put it, its axes turned with it and one unit
// long whatever the scale.
TEST(JointFrames, MarkedFramesComeBackInWorldCoordinatesUnderAnyCamera) {
    makeTestContextCurrent();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(3, -40, -250);
    glRotatef(23, 0.3f, 1, 0.2f);
    // Read before any model transform is added: the recorded matrices are this one times the
    // model's, so worldFrames needs it to get back to the world.
    float camera[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, camera);

    DrawingRecord frames;
    frames.joint("ignored while not recording");
    EXPECT_TRUE(frames.jointFrames.empty());
    frames.recordJoints = true;
    glPushMatrix();
    glTranslated(10, 2, -3);
    // Stretches the modelview's columns to length 4, so the unit axes expected below show that the
    // scale was divided out, while offsets inside the model still grow: 2 becomes 8.
    glScalef(4, 4, 4);
    glRotatef(30, 0, 1, 0);
    frames.base("base");
    glTranslated(2, 1, 0);
    glRotatef(90, 0, 0, 1);
    frames.joint("Arm");
    glPopMatrix();

    const std::vector<WorldFrame> world = worldFrames(frames.jointFrames, camera);
    ASSERT_EQ(world.size(), 2u);
    EXPECT_STREQ(world[0].joint, "base");
    const double c = std::cos(30 * Pi / 180), s = std::sin(30 * Pi / 180);
    expectNear3(world[0].origin, 10, 2, -3, 1e-3);
    expectNear3(world[0].axes[0], c, 0, -s, 1e-5);
    expectNear3(world[0].axes[1], 0, 1, 0, 1e-5);
    expectNear3(world[0].axes[2], s, 0, c, 1e-5);
    // (2, 1, 0) in the turned model, times 4; the arm's X axis points up.
    expectNear3(world[1].origin, 10 + 8 * c + 0, 2 + 4, -3 - 8 * s, 1e-3);
    // The quarter turn about Z acts first on a local vector: X goes to Y, which the turn about Y
    // keeps, and Y goes to -X, which it swings to (-c, 0, s).
    expectNear3(world[1].axes[0], 0, 1, 0, 1e-5);
    expectNear3(world[1].axes[1], -c, 0, s, 1e-5);

    // A new draw starts afresh.
    frames.base("base");
    EXPECT_EQ(frames.jointFrames.size(), 1u);
}

namespace {

// A rigid placing with a uniform scale, worked out on paper from each
// machine's model: the columns are the frame's axes and origin in world
// coordinates.
struct Placing {
    double m[4][4];  // m[column][row]

    static Placing identity() {
        Placing p{};
        for (int i = 0; i < 4; ++i) p.m[i][i] = 1;
        return p;
    }
    Placing then(const Placing& local) const {
        // Starts at zero because the loops add into it. The product is this times local, as GL
        // multiplies its current matrix, so each further step works in the frame built so far.
        Placing out{};
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k) out.m[c][r] += m[k][r] * local.m[c][k];
        return out;
    }
    Placing move(double x, double y, double z) const {
        // The offset is in the current frame's units: after scale(4), move(0, 2.1, 0) raises the
        // origin by 8.4 in the world.
        Placing t = identity();
        t.m[3][0] = x;
        t.m[3][1] = y;
        t.m[3][2] = z;
        return then(t);
    }
    Placing scale(double s) const {
        Placing t = identity();
        for (int i = 0; i < 3; ++i) t.m[i][i] = s;
        return then(t);
    }
    // Turns by `degrees` about +Y (axis 1) or +Z (axis 2).
    Placing turn(double degrees, int axis) const {
        const double a = degrees * Pi / 180, c = std::cos(a), s = std::sin(a);
        Placing t = identity();
        // The turn swings axis i toward axis j: Z toward X about Y, X toward Y about Z. About Y by
        // 30 degrees the X column becomes (0.866, 0, -0.5).
        const int i = axis == 1 ? 2 : 0, j = axis == 1 ? 0 : 1;
        t.m[i][i] = c;
        t.m[j][i] = -s;
        t.m[i][j] = s;
        t.m[j][j] = c;
        return then(t);
    }
};

struct ExpectedFrame {
    const char* joint;
    Placing placing;
};

void expectFrames(Machine& machine, const std::vector<ExpectedFrame>& expected) {
    machine.drawing.recordJoints = true;
    makeTestContextCurrent();
    glMatrixMode(GL_MODELVIEW);
    // From an identity modelview only the machine's own transforms are recorded, so the camera
    // handed to worldFrames below is the identity too.
    glLoadIdentity();
    machine.draw();
    machine.drawing.recordJoints = false;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::vector<WorldFrame> frames = worldFrames(machine.drawing.jointFrames, identity);
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(expected[i].joint);
        EXPECT_STREQ(frames[i].joint, expected[i].joint);
        const Placing& p = expected[i].placing;
        expectNear3(frames[i].origin, p.m[3][0], p.m[3][1], p.m[3][2], 1e-3);
        for (int axis = 0; axis < 3; ++axis) {
            // Placing keeps the model's scale in its axes, 30 for the bulldozer and 4 for the
            // others, so each column is divided by its length before it meets a unit axis.
            const double length =
                std::sqrt(p.m[axis][0] * p.m[axis][0] + p.m[axis][1] * p.m[axis][1] +
                          p.m[axis][2] * p.m[axis][2]);
            expectNear3(frames[i].axes[axis], p.m[axis][0] / length, p.m[axis][1] / length,
                        p.m[axis][2] / length, 1e-5);
        }
    }
}

}  // namespace

// Each machine's frames stand at the pivots of its model, turned as its
// members are, in the order of its chain; read back from GL's matrix while
// the machine draws, in a pose with every joint away from zero.
TEST(JointFrames, EveryJointOfTheFourMachinesSitsOnItsPivot) {
    const Placing world = Placing::identity();
    {
        SCOPED_TRACE("Bulldozer");
        // The numbers are x, z, heading and blade angle. The blade turns the opposite way about Z,
        // so 40 becomes turn(-40, 2).
        Bulldozer dozer("Bulldozer", 10, -20, 35, 40);
        const Placing base = world.move(10, 0, -20).scale(30).turn(35, 1);
        expectFrames(dozer,
                     {{"Orientation", base}, {"Blade", base.move(0.2, 0.2, 0).turn(-40, 2)}});
    }
    {
        SCOPED_TRACE("Excavator");
        Excavator excavator("Excavator", -15, 25, 200, 40, 30, 50, 60);
        const Placing base = world.move(-15, 0, 25).scale(4).turn(200, 1);
        const Placing house = base.move(0, 2.1, 0).turn(40, 1);
        const Placing boom = house.move(2, 2, 0).turn(30, 2);
        // The stick turns about a point half a unit above the boom's end, so that lift comes
        // before the turn. The elbow's 50 and the bucket's 60 enter negated, the boom's 30 does
        // not.
        const Placing stick = boom.move(9.5, 0, 0).move(0, 0.5, 0).turn(-50, 2);
        // The half unit comes off again inside the turned frame, so the bucket's net offset from
        // the elbow pivot is (7.8, -0.1, 0) along the stick's axes.
        const Placing bucket = stick.move(0, -0.5, 0).move(7.8, 0.4, 0).turn(-60, 2);
        expectFrames(excavator, {{"Orientation", base},
                                 {"Spin", house},
                                 {"Arm", boom},
                                 {"Elbow", stick},
                                 {"Bucket", bucket}});
    }
    {
        SCOPED_TRACE("DumpTruck");
        DumpTruck truck("DumpTruck", 30, 5, 100, 45);
        const Placing base = world.move(30, 0, 5).scale(4).turn(100, 1);
        expectFrames(truck, {{"Orientation", base}, {"Bucket", base.move(-5, 3, 0).turn(45, 2)}});
    }
    {
        SCOPED_TRACE("TruckCrane");
        TruckCrane crane("TruckCrane", -40, -30, 300, -70, 35, 3, 4.5f, 9);
        const Placing base = world.move(-40, 0, -30).scale(4).turn(300, 1);
        const Placing turntable = base.move(0, 2, 0).turn(-70, 1);
        const Placing boom = turntable.move(0, 4, 0).turn(35, 2);
        const Placing section1 = boom.move(3, 0, 0);
        // The last frame is where the cable hangs, 3 + 10 + 4.5 = 17.5 along the boom, so the drop
        // of 9 does not enter. Turning by -35 cancels the arm's 35 and leaves it upright.
        expectFrames(crane, {{"Orientation", base},
                             {"Spin", turntable},
                             {"Arm", boom},
                             {"Extention 1", section1},
                             {"Extention 2", section1.move(4.5, 0, 0)},
                             {"Drop", boom.move(3 + 10 + 4.5, 0, 0).turn(-35, 2)}});
    }
    {
        SCOPED_TRACE("a machine without joints to show");
        ExampleMachine cube("cube", 1, 2, 3, 4);
        expectFrames(cube, {});
    }
}

// Each frame's axes X red, Y green, Z blue, JointAxisLength long from the
// pivot, then one line from pivot to pivot on to the tool; unlit, over the
// picture, and every state it touched is as it was.
TEST(JointFrames, OverlayDrawsAxesAndChainAndPutsTheStateBack) {
    WorldFrame base{"base", {0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    WorldFrame arm{"Arm", {10, 20, 30}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    const Point3 tool{5, 5, 5};

    bool lit = false, depthTested = false;
    GLfloat width = 0, colour[4] = {};
    int depthBefore = 0, depthAfter = 0;
    const std::vector<FeedbackPrimitive> drawn = captureFeedback([&] {
        // Each state is set to something other than GL's default, so putting back defaults instead
        // of the earlier values would show up.
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glLineWidth(3);
        glColor3f(0.2f, 0.3f, 0.4f);
        depthBefore = modelviewDepth();
        drawJointFrames({base, arm}, &tool);
        lit = glIsEnabled(GL_LIGHTING);
        depthTested = glIsEnabled(GL_DEPTH_TEST);
        glGetFloatv(GL_LINE_WIDTH, &width);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        depthAfter = modelviewDepth();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glLineWidth(1);
    });
    std::vector<FeedbackPrimitive> lines;
    // GL reports a line with the reset token when its stipple pattern restarts, so both tokens
    // count as lines.
    for (const FeedbackPrimitive& p : drawn)
        if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) lines.push_back(p);
    ASSERT_EQ(lines.size(), 6u + 2u);
    const float L = JointAxisLength;
    const float ends[6][3] = {{L, 0, 0},        {0, L, 0},        {0, 0, L},
                              {10, 20 + L, 30}, {10 - L, 20, 30}, {10, 20, 30 + L}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const FeedbackVertex& from = lines[i].vertices[0];
        const FeedbackVertex& to = lines[i].vertices[1];
        const WorldFrame& frame = i < 3 ? base : arm;
        EXPECT_NEAR(from.x, frame.origin.x, 1e-3);
        EXPECT_NEAR(from.y, frame.origin.y, 1e-3);
        EXPECT_NEAR(to.x, ends[i][0], 1e-3);
        EXPECT_NEAR(to.y, ends[i][1], 1e-3);
        EXPECT_NEAR(to.z, ends[i][2], 1e-3);
        // Lines come frame by frame in X, Y, Z order, so i % 3 picks the one full channel: i = 4
        // is the arm's Y and has to be pure green.
        EXPECT_EQ(to.r, i % 3 == 0 ? 1 : 0);
        EXPECT_EQ(to.g, i % 3 == 1 ? 1 : 0);
        EXPECT_EQ(to.b, i % 3 == 2 ? 1 : 0);
    }
    // Rows pair up as the start and end of a segment, so the arm's pivot appears twice.
    const float chain[4][3] = {{0, 0, 0}, {10, 20, 30}, {10, 20, 30}, {5, 5, 5}};
    for (int i = 0; i < 2; ++i) {
        const FeedbackPrimitive& segment = lines[6 + i];
        EXPECT_NEAR(segment.vertices[0].x, chain[2 * i][0], 1e-3);
        EXPECT_NEAR(segment.vertices[1].z, chain[2 * i + 1][2], 1e-3);
        EXPECT_EQ(segment.vertices[0].r + segment.vertices[0].g + segment.vertices[0].b, 3);
    }

    EXPECT_TRUE(lit);
    EXPECT_TRUE(depthTested);
    EXPECT_EQ(width, 3);
    EXPECT_FLOAT_EQ(colour[0], 0.2f);
    EXPECT_FLOAT_EQ(colour[2], 0.4f);
    EXPECT_EQ(depthAfter, depthBefore);
}

namespace {

// The site window with the excavator chosen.
class SiteOverlayTest : public ShownSiteTest {
protected:
    void SetUp() override {
        ShownSiteTest::SetUp();
        window->selectMachine(window->site.machines()[1]);
    }

    std::vector<GlCall> drawTraced() {
        // draw() is called directly here, not by FLTK, so the view's context has to be made
        // current by hand first.
        window->makeViewCurrent();
        startGlTrace();
        window->view->draw();
        return stopGlTrace();
    }
};

bool samePass(const std::vector<GlCall>& a, const std::vector<GlCall>& b, std::size_t count) {
    // Too short a list is a mismatch, which also keeps the loop within both. Calls past count are
    // ignored, so equal length has to be checked separately.
    if (a.size() < count || b.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (a[i].name != b[i].name || a[i].args != b[i].args) return false;
    return true;
}

}  // namespace

// With the overlays hidden the pass is call for call the pass without them;
// shown, they only add calls after the machines; hidden again, nothing of
// them is left.
TEST_F(SiteOverlayTest, HiddenOverlaysLeaveTheDrawPassAsItWas) {
    const std::vector<GlCall> plain = drawTraced();
    struct Keys {
        const char* what;
        int key, state;
    };
    for (const Keys& keys : {Keys{"J", 'j', 0}, Keys{"Shift+J", 'j', FL_SHIFT}, Keys{"E", 'e', 0},
                             Keys{"Shift+E", 'e', FL_SHIFT}}) {
        SCOPED_TRACE(keys.what);
        press(keys.key, keys.state);
        EXPECT_TRUE(window->services.get<SiteOverlays>().active());
        drawTraced();  // the machines record their frames from this pass on
        const std::vector<GlCall> shown = drawTraced();
        EXPECT_GT(shown.size(), plain.size());
        EXPECT_TRUE(samePass(shown, plain, plain.size()));
        press(keys.key, keys.state);
        EXPECT_FALSE(window->services.get<SiteOverlays>().active());
        const std::vector<GlCall> hidden = drawTraced();
        // samePass looks only at the first plain.size() calls, so a leftover call at the end would
        // get past it without this.
        EXPECT_EQ(hidden.size(), plain.size());
        EXPECT_TRUE(samePass(hidden, plain, plain.size()));
    }
}
