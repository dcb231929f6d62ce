/*
 * Checks how SiteDisplay sets up, draws and takes mouse events, mostly on a shown site window. The
 * drawing tests look at a pass from two sides: drawTraced() records the GL calls it makes, while
 * drawView() runs it so that matrices, lights, pixels and stencil can be read back from the
 * context. A test first arranges rocks, machines, viewpoint and chosen machine, then draws,
 * because the read-back helpers see only what the last pass left behind. The mouse tests write
 * FLTK's global event fields and call handle() directly, so each sets the fields it relies on
 * before sending an event.
 */
#include "app/SiteDisplay.h"

#include "app/MoundryWindow.h"
#include "machines/ExampleMachine.h"
#include "support/GlTrace.h"
#include "support/ProbeMachine.h"
#include "support/ShownWindows.h"
#include "support/WindowProjection.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Pixel {
    int r, g, b;
};

class SiteDisplayTest : public ShownSiteWindowTest {
protected:
    // Calls draw() directly, so the pass runs at once instead of waiting for FLTK's event loop.
    // FLTK would normally make the context current itself, so that has to happen here first.
    void drawView() {
        window->makeViewCurrent();
        window->view->draw();
        glFinish();
    }

    // Tracing starts only after the context is current, which keeps the calls made by that switch
    // out of the recorded pass.
    std::vector<GlCall> drawTraced() {
        window->makeViewCurrent();
        startGlTrace();
        window->view->draw();
        return stopGlTrace();
    }

    // setonly() switches this radio button on and its siblings off without running a callback, so
    // the next pass has to pick up the viewpoint from the buttons' state.
    void choose(Fl_Button* viewpoint) { viewpoint->setonly(); }

    // A null machine is a valid argument: the viewpoint cases use it for "nothing chosen".
    void select(Machine* machine) { window->selectMachine(machine); }

    // The pixel of the last drawn picture where the pass's camera puts a world point.
    Pixel pixelAt(double x, double y, double z) {
        const WindowPoint at = projectToWindow(x, y, z);
        // Truncation gives the pixel that contains the point: window x 312.7 lies in column 312.
        return pixel(int(at.x), int(at.y));
    }

    // GL counts rows from the bottom, so in a view 590 high y 589 is the top row and y 0 the
    // lowest.
    Pixel pixel(int x, int y) {
        GLubyte rgb[3] = {0, 0, 0};
        // With alignment 1 a row of one RGB pixel takes exactly the three bytes that rgb holds;
        // the default of 4 rounds the row length up.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
};

// GL returns matrices column by column: element 4 * column + row. The translation is therefore at
// 12 to 14, and element 5 is the vertical scale of a projection.
std::vector<GLfloat> matrix(GLenum which) {
    std::vector<GLfloat> m(16);
    glGetFloatv(which, m.data());
    return m;
}

// Suits parameters with four components, such as position or the colours. The vector is sized
// beforehand because GL writes straight into its storage.
std::vector<GLfloat> lightValue(GLenum light, GLenum parameter) {
    std::vector<GLfloat> v(4);
    glGetLightfv(light, parameter, v.data());
    return v;
}

// The calls of a pass with the floor's and the cubes' insides folded away:
// between glBegin and glEnd only the two ends are kept.
std::vector<GlCall> outline(const std::vector<GlCall>& calls) {
    std::vector<GlCall> kept;
    bool inside = false;
    // The order of the three tests matters. glBegin sets the flag and is kept by the second test;
    // glEnd still finds the flag set, so the second test skips it and the third keeps it once. For
    // example glBegin, glVertex, glVertex, glEnd becomes glBegin, glEnd. Begins and ends must come
    // in pairs.
    for (const GlCall& call : calls) {
        if (call.name == "glBegin") inside = true;
        if (!inside || call.name == "glBegin") kept.push_back(call);
        if (call.name == "glEnd") {
            inside = false;
            kept.push_back(call);
        }
    }
    return kept;
}

void expectCall(const GlCall& call, const std::string& name, const std::vector<double>& args,
                const char* step) {
    EXPECT_EQ(call.name, name) << step;
    // Empty args mean that only the name is compared. That serves calls without arguments and also
    // glMultMatrixf, whose sixteen values are checked separately.
    if (call.name != name || args.empty()) return;
    // A fatal assertion leaves only this helper, so the caller goes on to the next step; it also
    // keeps the loop below from indexing past the recorded arguments.
    ASSERT_EQ(call.args.size(), args.size()) << step;
    for (std::size_t i = 0; i < args.size(); ++i)
        EXPECT_NEAR(call.args[i], args[i], 1e-6 * (1 + std::fabs(args[i])))
            << step << ", argument " << i;
}

// The eye-space translation of a modelview, which for an unturned camera is
// minus the eye's world position.
std::vector<float> translationOf(const std::vector<GLfloat>& m) {
    // An eye at (10, 7, 15) that looks straight ahead gives (-10, -7, -15).
    return {m[12], m[13], m[14]};
}

// This is the cotangent of half the vertical angle, the value gluPerspective puts in element 5:
// about 2.747 for 40 degrees and 1.428 for 70.
float focalLength(double fieldOfView) {
    return float(1 / std::tan(fieldOfView / 2 * M_PI / 180));
}

}  // namespace

TEST(SiteDisplay, ConstructorAsksForStencilDepthAlphaAndDoubleBufferingAndTheStartPose) {
    SiteDisplay view(5, 5, 625, 590, nullptr);
    EXPECT_EQ(view.mode(), FL_RGB | FL_DOUBLE | FL_ALPHA | FL_DEPTH | FL_STENCIL);
    EXPECT_EQ(view.x(), 5);
    EXPECT_EQ(view.w(), 625);
    EXPECT_EQ(view.h(), 590);
    EXPECT_EQ(view.label(), nullptr);
    EXPECT_EQ(view.window, nullptr);
    // The camera points back to the view that holds it, so the pointer must be this very object.
    EXPECT_EQ(view.camera.display, &view);
    EXPECT_EQ(view.camera.fieldOfView, 40);
    EXPECT_EQ(view.camera.distance, 250);
    EXPECT_EQ(view.camera.startDistance, 250);
    EXPECT_EQ(view.camera.startSpinX, 0);
    EXPECT_EQ(view.camera.startSpinY, 0);
    EXPECT_EQ(view.camera.startSpinZ, 0);
    // The start pose is a unit quaternion: 0.04 + 0.16 + 0.8 = 1, with w the square root of 0.8.
    EXPECT_NEAR(view.camera.rotation.x, 0.2f, 1e-6f);
    EXPECT_NEAR(view.camera.rotation.y, 0.4f, 1e-6f);
    EXPECT_NEAR(view.camera.rotation.z, 0, 1e-6f);
    EXPECT_NEAR(view.camera.rotation.w, 0.8944272f, 1e-6f);
    EXPECT_EQ(view.camera.dragRotation.w, 1);
}

TEST_F(SiteDisplayTest, ResetCameraReturnsToTheTiltedStartPoseWithoutRedrawing) {
    // The reset is called on the view but read through this reference, so site.camera() has to
    // reach the view's own camera and not a copy.
    OrbitCamera& camera = window->site.camera();
    camera.rotation = Quaternion(1, 0, 0, 0);
    camera.dragRotation = Quaternion(0, 1, 0, 0);
    camera.panX = 12;
    camera.panY = -4;
    camera.distance = 900;
    camera.fieldOfView = 70;
    // With the damage cleared, a zero at the end proves that the reset itself requests no redraw.
    window->view->clear_damage();
    window->view->resetCamera();
    EXPECT_NEAR(camera.rotation.x, 0.2f, 1e-6f);
    EXPECT_NEAR(camera.rotation.y, 0.4f, 1e-6f);
    EXPECT_NEAR(camera.rotation.w, 0.8944272f, 1e-6f);
    EXPECT_EQ(camera.dragRotation.y, 0);
    EXPECT_EQ(camera.dragRotation.w, 1);
    EXPECT_EQ(camera.panX, 0);
    EXPECT_EQ(camera.panY, 0);
    EXPECT_EQ(camera.distance, 250);
    EXPECT_EQ(camera.fieldOfView, 40);
    EXPECT_EQ(window->view->damage(), 0);
}

TEST_F(SiteDisplayTest, DrawPassRunsItsStepsInOrder) {
    // The site has no rocks or machines here, so the pass ends with the floor, which is drawn in a
    // single glBegin block.
    const std::vector<GlCall> calls = outline(drawTraced());
    struct Expected {
        const char* name;
        std::vector<double> args;
        const char* step;
    };
    // The operands are doubles because integer division would give 1 instead of about 1.059.
    const double aspect = 625.0 / 590.0;
    // The order carries meaning. GL transforms a light position by the modelview current at the
    // call, so the lights have to follow the world camera to stay fixed in the world. The stencil
    // state has to precede the floor for its fragments to be marked.
    const std::vector<Expected> expected = {
        {"glClearColor", {0, 0, 0.3f, 0}, "1. clear colour"},
        {"glClearStencil", {0}, "1. clear stencil"},
        {"glClear",
         {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT},
         "1. clear"},
        {"glEnable", {GL_COLOR_MATERIAL}, "2. colour material"},
        {"glEnable", {GL_DEPTH_TEST}, "2. depth test"},
        {"glEnable", {GL_LIGHTING}, "2. lighting"},
        {"glEnable", {GL_LIGHT0}, "2. light 0"},
        {"glEnable", {GL_LIGHT1}, "2. light 1"},
        {"glEnable", {GL_LIGHT2}, "2. light 2"},
        {"glColorMaterial", {GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE}, "3. colour material"},
        {"glMatrixMode", {GL_PROJECTION}, "4. projection"},
        {"glViewport", {0, 0, 625, 590}, "5. viewport"},
        {"glMatrixMode", {GL_PROJECTION}, "7. world camera"},
        {"glLoadIdentity", {}, "7. world camera"},
        {"gluPerspective", {40, aspect, 0.1, 1000}, "7. world camera"},
        {"glMatrixMode", {GL_MODELVIEW}, "7. world camera"},
        {"glLoadIdentity", {}, "7. world camera"},
        {"glTranslatef", {0, 0, -250}, "7. world camera"},
        {"glMultMatrixf", {}, "7. world camera"},
        {"glLightfv", {GL_LIGHT0, GL_POSITION, 50, 200, 50, 1}, "8. light 0 position"},
        {"glLightfv", {GL_LIGHT0, GL_DIFFUSE, 1, 1, 1, 1}, "8. light 0 diffuse"},
        {"glLightfv", {GL_LIGHT1, GL_POSITION, -100, 10, -150, 1}, "8. light 1 position"},
        {"glLightfv", {GL_LIGHT1, GL_DIFFUSE, 1, 1, 1, 1}, "8. light 1 diffuse"},
        {"glLightfv", {GL_LIGHT2, GL_POSITION, 0, -200, 0, 1}, "8. light 2 position"},
        {"glLightfv", {GL_LIGHT2, GL_DIFFUSE, 0.1f, 0.1f, 0.3f, 1}, "8. light 2 diffuse"},
        {"glEnable", {GL_DEPTH_TEST}, "9. stencil"},
        {"glEnable", {GL_STENCIL_TEST}, "9. stencil"},
        {"glStencilFunc", {GL_ALWAYS, 1, 1}, "9. stencil"},
        {"glStencilOp", {GL_REPLACE, GL_REPLACE, GL_REPLACE}, "9. stencil"},
        {"glStencilMask", {1}, "9. stencil"},
        {"glBegin", {GL_QUADS}, "10. floor"},
        {"glEnd", {}, "10. floor"},
    };
    // Stops the test on a different length, since the loop indexes both lists with the same i.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectCall(calls[i], expected[i].name, expected[i].args, expected[i].step);

    float rotation[16];
    window->site.camera().rotationMatrix(rotation);
    // The table leaves the arguments of this call open; here they are held against the camera's
    // own rotation matrix. Exact comparison works because a float converts to double without loss.
    const std::vector<GlCall> turns = callsNamed(calls, "glMultMatrixf");
    ASSERT_EQ(turns.size(), 1u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(turns[0].args[i], rotation[i]);
}

TEST_F(SiteDisplayTest, LightsStandInTheWorldAndKeepTheirOtherDefaults) {
    drawView();
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint face = 0, parameter = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
    EXPECT_EQ(face, GL_FRONT_AND_BACK);
    EXPECT_EQ(parameter, GL_AMBIENT_AND_DIFFUSE);

    // GL keeps light positions in eye coordinates: each is the world point
    // carried through the world camera's modelview.
    const std::vector<GLfloat> m = matrix(GL_MODELVIEW_MATRIX);
    struct Light {
        GLenum light;
        float position[3];
        std::vector<GLfloat> diffuse, specular;
    };
    // The pass sets only position and diffuse colour, so specular shows GL's defaults: white for
    // light 0 and black for the others.
    const Light lights[] = {
        {GL_LIGHT0, {50, 200, 50}, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {GL_LIGHT1, {-100, 10, -150}, {1, 1, 1, 1}, {0, 0, 0, 1}},
        {GL_LIGHT2, {0, -200, 0}, {0.1f, 0.1f, 0.3f, 1}, {0, 0, 0, 1}},
    };
    for (const Light& l : lights) {
        const std::vector<GLfloat> eye = lightValue(l.light, GL_POSITION);
        for (int row = 0; row < 3; ++row) {
            // Multiplies the matrix by (x, y, z, 1). Row 0 of light 0 is m[0] * 50 + m[4] * 200 +
            // m[8] * 50 + m[12].
            const float expected = m[row] * l.position[0] + m[4 + row] * l.position[1] +
                                   m[8 + row] * l.position[2] + m[12 + row];
            EXPECT_NEAR(eye[row], expected, 1e-3f) << "light " << l.light - GL_LIGHT0;
        }
        EXPECT_EQ(eye[3], 1) << "a point, not a direction";
        EXPECT_EQ(lightValue(l.light, GL_DIFFUSE), l.diffuse);
        EXPECT_EQ(lightValue(l.light, GL_SPECULAR), l.specular);
        EXPECT_EQ(lightValue(l.light, GL_AMBIENT), (std::vector<GLfloat>{0, 0, 0, 1}));
    }
}

TEST_F(SiteDisplayTest, PictureShowsDarkBlueSkyLitGreyTilesAndABrownRock) {
    // The rock is placed at y 1, while its top face is sampled at y 2 below.
    window->site.rocks().push_back(Rock(30, 1, 30));
    drawView();

    // These are the top left, top right and bottom left corners, which the floor does not cover
    // from the start pose.
    for (const Pixel& corner : {pixel(0, 589), pixel(624, 589), pixel(0, 0)}) {
        EXPECT_EQ(corner.r, 0);
        EXPECT_EQ(corner.g, 0);
        // 0.3 * 255 is 76.5, so rounding may give 76 or 77.
        EXPECT_NEAR(corner.b, 76, 1);  // 0.3 of full blue
    }

    // Beside the orbit centre: tile (5, 5) at x, z 0..20 is dark, tile (4, 5)
    // at x -20..0 is light. White lights keep the greys grey.
    const Pixel dark = pixelAt(10, 0, 10);
    const Pixel light = pixelAt(-10, 0, 10);
    for (const Pixel& p : {dark, light}) {
        // Light 2 is bluish but stands at y -200, so it adds no diffuse light to a face whose
        // normal points up.
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.g, p.b);
    }
    // The sky has no red, so this bound also rules out a sample that missed the floor.
    EXPECT_GT(dark.r, 30);
    EXPECT_GT(light.r, dark.r + 60);

    // The rock's top face takes the cube's brown (0.5, 0.3, 0.1).
    const Pixel rock = pixelAt(30, 2, 30);
    EXPECT_GT(rock.r, rock.g);
    EXPECT_GT(rock.g, rock.b);
    // White light scales the three channels alike, so the ratios 0.5 : 0.1 and 0.3 : 0.1 survive
    // the shading. The tolerance grows with blue to absorb rounding to whole bytes: for blue 20,
    // red may lie between 88 and 112.
    EXPECT_NEAR(rock.r, rock.b * 5.0, rock.b * 0.6);
    EXPECT_NEAR(rock.g, rock.b * 3.0, rock.b * 0.4);
}

TEST_F(SiteDisplayTest, EveryFragmentOfThePassMarksTheStencil) {
    drawView();
    // Starting at 9, neither of the expected values, keeps a read that wrote nothing from passing.
    GLubyte sky = 9, floor = 9;
    glReadPixels(0, 589, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &sky);
    const WindowPoint ground = projectToWindow(10, 0, 10);
    glReadPixels(int(ground.x), int(ground.y), 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &floor);
    EXPECT_EQ(sky, 0) << "cleared to 0 where nothing is drawn";
    // GL_ALWAYS with reference 1 and GL_REPLACE writes 1 wherever a fragment lands.
    EXPECT_EQ(floor, 1);
}

TEST_F(SiteDisplayTest,
       RocksAreDrawnInListOrderWhereTheyWereDroppedThenMachinesInRegistrationOrder) {
    // The last argument turns up in the trace as the probe's line width and so identifies it.
    // Registering "second" before "first" separates registration order from the order of names or
    // numbers.
    ProbeMachine second("second", 4, 2), first("first", 4, 1);
    window->addMachine(&second);
    window->addMachine(&first);
    // Chooses the machine registered last, so drawing the chosen one early or twice would show in
    // the order or the counts.
    select(&first);
    window->site.rocks().push_back(Rock(5, 0, -5));
    window->site.rocks().push_back(Rock(-20, 30, 40));  // hangs in the air

    const std::vector<GlCall> calls = outline(drawTraced());
    std::vector<std::string> order;
    for (const GlCall& call : calls) {
        // Each block counts once because outline() folded it. The three begins are the floor and
        // one cube per rock, each cube following its own translation.
        if (call.name == "glBegin") order.push_back("begin");
        if (call.name == "glTranslated") order.push_back("rock");
        if (call.name == "glLineWidth")
            order.push_back("machine " + std::to_string(int(call.args[0])));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"begin", "rock", "begin", "rock", "begin",
                                               "machine 2", "machine 1"}));

    // The camera moves with glTranslatef, so the double version picks out the rocks alone.
    const std::vector<GlCall> places = callsNamed(calls, "glTranslated");
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].args, (std::vector<double>{5, 0, -5}));
    EXPECT_EQ(places[1].args, (std::vector<double>{-20, 30, 40}));
    for (const GlCall& scale : callsNamed(calls, "glScalef"))
        EXPECT_EQ(scale.args, (std::vector<double>{2, 2, 2}));
    for (const GlCall& turn : callsNamed(calls, "glRotatef")) EXPECT_EQ(turn.args[0], 0);
    EXPECT_EQ(first.draws, 1) << "the chosen machine is drawn like every other";
    EXPECT_EQ(second.draws, 1);
}

TEST_F(SiteDisplayTest, MachinesDrawUnderTheWorldCameraWithLightsDepthAndStencilOn) {
    ProbeMachine probe("probe", 4);
    window->addMachine(&probe);
    drawView();
    // Sets the world camera up afresh after the pass, so the probe's recorded matrix is compared
    // with the camera's own result and not with whatever the drawing left.
    window->site.camera().setProjection(true);
    EXPECT_EQ(probe.matrixModeAtDraw, GL_MODELVIEW);
    EXPECT_EQ(std::vector<GLfloat>(probe.modelviewAtDraw, probe.modelviewAtDraw + 16),
              matrix(GL_MODELVIEW_MATRIX));
    EXPECT_TRUE(probe.litAtDraw);
    EXPECT_TRUE(probe.depthAndStencilAtDraw);
}

TEST_F(SiteDisplayTest, ViewpointButtonsChooseTheCameraAndFallBackToTheWorld) {
    ExampleMachine cube("cube", 10, -20, 33, 5);
    ProbeMachine withDriver("with driver", 4);
    withDriver.hasDriverView = true;
    ProbeMachine withoutDriver("without driver", 4);
    window->addMachine(&cube);
    window->addMachine(&withDriver);
    window->addMachine(&withoutDriver);

    // Names the camera a case must end up with. The two probe cameras are recognised by the
    // distinct eye positions the probe sets, (1, 2, 3) and (4, 5, 6).
    enum Camera { World, Chase, ProbeChase, ProbeDriver };
    struct Case {
        const char* name;
        Fl_Button* button;
        Machine* selected;
        Camera expected;
    };
    // The first case has a machine with a driver's view chosen, yet the world button decides. The
    // next four lack something the viewpoint needs and must fall back to the world camera.
    const Case cases[] = {
        {"world", window->worldButton, &withDriver, World},
        {"driver with nothing chosen", window->driverButton, nullptr, World},
        {"machine with nothing chosen", window->machineButton, nullptr, World},
        {"driver with the example machine", window->driverButton, &cube, World},
        {"driver with a machine that has no driver's view", window->driverButton, &withoutDriver,
         World},
        {"machine with the example machine", window->machineButton, &cube, Chase},
        {"machine with a machine", window->machineButton, &withDriver, ProbeChase},
        {"driver with a machine that has a driver's view", window->driverButton, &withDriver,
         ProbeDriver},
    };
    for (const Case& c : cases) {
        choose(c.button);
        select(c.selected);
        // Whatever the last pass left must not show through.
        window->makeViewCurrent();
        // Spoils both matrices so that a camera which forgets glLoadIdentity is caught: the world
        // camera's -250 would come out as -750.
        for (GLenum which : {GL_PROJECTION, GL_MODELVIEW}) {
            glMatrixMode(which);
            glLoadIdentity();
            glScalef(3, 3, 3);
        }
        drawView();
        const std::vector<float> at = translationOf(matrix(GL_MODELVIEW_MATRIX));
        const float focal = matrix(GL_PROJECTION_MATRIX)[5];
        switch (c.expected) {
        case World:
            // The camera translates before it multiplies in its rotation, so the translation
            // column stays (0, 0, -250) however the view is tilted.
            EXPECT_EQ(at, (std::vector<float>{0, 0, -250})) << c.name;
            EXPECT_NEAR(focal, focalLength(40), 1e-5f) << c.name;
            break;
        case Chase:  // the eye at (X, size + 2, Z + 25 + 2 size)
            // With X 10, Z -20 and size 5 the eye is at (10, 7, 15), and the modelview holds its
            // negative.
            EXPECT_EQ(at, (std::vector<float>{-10, -7, 20 - 25 - 10})) << c.name;
            EXPECT_NEAR(focal, focalLength(40), 1e-5f) << c.name;
            break;
        case ProbeChase: EXPECT_EQ(at, (std::vector<float>{-1, -2, -3})) << c.name; break;
        case ProbeDriver:
            EXPECT_EQ(at, (std::vector<float>{-4, -5, -6})) << c.name;
            EXPECT_NEAR(focal, focalLength(70), 1e-5f) << c.name;
            break;
        }
    }
    // Only one case selects this machine, with the driver button. The zero below shows that the
    // fallback goes to the world camera and does not try the machine's own view first.
    EXPECT_EQ(withoutDriver.driverViewCalls, 1) << "asked once, then the world camera took over";
    EXPECT_EQ(withoutDriver.machineViews, 0);
}

TEST_F(SiteDisplayTest, AspectAndViewportFollowTheViewsCurrentSize) {
    ProbeMachine probe("probe", 4);
    window->addMachine(&probe);
    select(&probe);
    // Under the machine viewpoint the probe is asked to set the camera, which is how it gets to
    // see the aspect.
    choose(window->machineButton);
    struct Case {
        int w, h;
    };
    // The sizes expose integer division, which would give 1, 1 and 0 in place of about 1.059,
    // 1.333 and 0.564.
    for (const Case& c : {Case{625, 590}, Case{400, 300}, Case{333, 590}}) {
        window->view->size(c.w, c.h);
        const std::vector<GlCall> viewports = callsNamed(drawTraced(), "glViewport");
        ASSERT_EQ(viewports.size(), 1u);
        EXPECT_EQ(viewports[0].args, (std::vector<double>{0, 0, double(c.w), double(c.h)}));
        EXPECT_EQ(probe.aspectSeen, float(double(c.w) / double(c.h))) << c.w << " x " << c.h;
    }
}

TEST_F(SiteDisplayTest, CameraIgnoresTheMouseWhileAMachineViewpointIsChosen) {
    SiteDisplay* view = window->view;
    // A copy, so it keeps the values from before the events; "after" below is a reference to the
    // live camera.
    const OrbitCamera before = view->camera;
    for (Fl_Button* viewpoint : {window->machineButton, window->driverButton}) {
        choose(viewpoint);
        // FLTK derives the event's button from e_keysym minus FL_Button, so this makes the events
        // below right-button ones.
        Fl::e_keysym = FL_Button + FL_RIGHT_MOUSE;
        Fl::e_clicks = 0;
        Fl::e_x = 300;
        Fl::e_y = 300;
        for (int alt : {0, int(FL_ALT)}) {
            Fl::e_state = alt;
            view->handle(FL_PUSH);
            Fl::e_x = 500;
            Fl::e_y = 100;
            view->handle(FL_DRAG);
            view->handle(FL_RELEASE);
        }
        Fl::e_dy = -1;
        view->handle(FL_MOUSEWHEEL);
        // A nonzero click count marks the next press as a double click, which must leave the
        // camera alone too.
        Fl::e_clicks = 1;
        view->handle(FL_PUSH);
        EXPECT_EQ(view->camera.dragMode, OrbitCamera::Idle);
    }

    choose(window->worldButton);
    const OrbitCamera& after = view->camera;
    // Exact equality is intended: a camera that got no event has not been recalculated.
    EXPECT_EQ(after.rotation.x, before.rotation.x);
    EXPECT_EQ(after.rotation.y, before.rotation.y);
    EXPECT_EQ(after.rotation.w, before.rotation.w);
    EXPECT_EQ(after.dragRotation.w, 1);
    EXPECT_EQ(after.distance, before.distance);
    EXPECT_EQ(after.panX, 0);
    EXPECT_EQ(after.panY, 0);
}

TEST_F(SiteDisplayTest, WorldViewpointHandsTheMouseToTheCamera) {
    SiteDisplay* view = window->view;
    choose(window->worldButton);
    Fl::e_keysym = FL_Button + FL_RIGHT_MOUSE;
    Fl::e_clicks = 0;
    Fl::e_state = 0;
    Fl::e_x = 312;
    Fl::e_y = 295;
    // Clears earlier damage so that the last check can only see redraws requested by these events.
    view->clear_damage();
    // FLTK sends the drag and release to the widget that returned 1 for the press, so the result
    // matters as much as the camera's state.
    EXPECT_EQ(view->handle(FL_PUSH), 1);
    EXPECT_EQ(view->camera.dragMode, OrbitCamera::Rotating);
    Fl::e_x = 500;
    EXPECT_EQ(view->handle(FL_DRAG), 1);
    // A w of 1 means no turn, so any other value shows that the 188 pixel drag has begun to rotate
    // the view.
    EXPECT_NE(view->camera.dragRotation.w, 1);
    EXPECT_EQ(view->handle(FL_RELEASE), 1);
    // A positive wheel step brings the eye nearer, below the start distance of 250.
    Fl::e_dy = 1;
    EXPECT_EQ(view->handle(FL_MOUSEWHEEL), 1);
    EXPECT_LT(view->camera.distance, 250);
    EXPECT_NE(view->damage() & FL_DAMAGE_CHILD, 0);
}

// A feature offered the view's mouse first: the drag it takes never reaches
// the camera, and what it declines does, as with no feature at all.
TEST_F(SiteDisplayTest, AFeatureTakingThePressKeepsTheDragFromTheCamera) {
    SiteDisplay* view = window->view;
    choose(window->worldButton);
    bool take = true;
    int seen = 0;
    // Captures by reference, so changing take between the rounds changes the answer of the feature
    // already registered. Returning 1 claims the event and 0 passes it on.
    window->pointer.add([&](int) {
        ++seen;
        return take ? 1 : 0;
    });
    Fl::e_keysym = FL_Button + FL_RIGHT_MOUSE;
    Fl::e_clicks = 0;
    Fl::e_state = 0;
    for (bool taking : {true, false}) {
        take = taking;
        seen = 0;
        Fl::e_x = 312;
        Fl::e_y = 295;
        EXPECT_EQ(view->handle(FL_PUSH), 1);
        Fl::e_x = 500;
        EXPECT_EQ(view->handle(FL_DRAG), 1);
        // The press and the drag are both offered, even in the round where the feature declined
        // the press. The count is read before the release, which would add to it.
        EXPECT_EQ(seen, 2);
        EXPECT_EQ(view->camera.dragMode, taking ? OrbitCamera::Idle : OrbitCamera::Rotating);
        // Ends this round's drag, so the next press starts from a clean state whoever took the
        // last one.
        EXPECT_EQ(view->handle(FL_RELEASE), 1);
    }
}
