// A left click in the world view chooses the machine under it, found from the
// machines' solids, the floor and the rocks cut by the square of pixels about
// the click: it answers as GL's selection mode, kept here as the reference,
// and the picture and the next frame stay as they were.

#include "controls/MachinePicking.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/Machine.h"
#include "support/FlickeringMachine.h"
#include "support/GlTrace.h"
#include "support/ShownSite.h"
#include "support/WindowProjection.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include <vector>

namespace {

// The pick as GL's selection mode gives it, the reference the line of sight
// answers against: the scene drawn under the world camera narrowed to a
// 3 x 3 pixel square about the click, each machine named by its list index
// + 1 and everything else 0, and the name of the hit nearest the eye (the
// later drawn of equals).
Machine* selectedBySelectionMode(SiteHost& host, int x, int y) {
    host.makeViewCurrent();
    const int width = host.viewWidth(), height = host.viewHeight();
    const std::vector<Machine*>& machines = host.site.machines();
    std::vector<GLuint> hits(64 + 4 * machines.size());
    glSelectBuffer(GLsizei(hits.size()), hits.data());
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glRenderMode(GL_SELECT);
    glViewport(0, 0, width, height);
    GLint viewport[4] = {0, 0, width, height};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(x, height - y, 3, 3, viewport);
    host.site.camera().setProjection(false);
    struct Named : SceneVisitor {
        void machine(Machine& machine, std::size_t index) override {
            glLoadName(GLuint(index + 1));
            SceneVisitor::machine(machine, index);
        }
    } named;
    glInitNames();
    glPushName(0);
    host.walkScene(named);
    const GLint count = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();

    Machine* nearest = nullptr;
    GLuint nearestDepth = ~GLuint(0);
    std::size_t at = 0;
    for (GLint hit = 0; hit < count; ++hit) {
        const GLuint names = hits[at];
        if (names > 0 && hits[at + 1] <= nearestDepth) {
            nearestDepth = hits[at + 1];
            const GLuint name = hits[at + 3 + names - 1];
            nearest = name == 0 ? nullptr : machines[name - 1];
        }
        at += 3 + names;
    }
    return nearest;
}

class MachinePickingTest : public ShownSiteTest {
protected:
    // Where the world camera draws the machine: the middle of every vertex it
    // sends, in the view's event coordinates (y down).
    void drawnCentre(Machine* machine, int& x, int& y) {
        SiteDisplay* view = window->view;
        view->make_current();
        glViewport(0, 0, view->w(), view->h());
        view->camera.setProjection(true);
        std::vector<GLfloat> buffer(1 << 22);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        machine->draw();
        const GLint used = glRenderMode(GL_RENDER);
        double sumX = 0, sumY = 0;
        int count = 0;
        for (GLint at = 0; at < used;) {
            const GLenum token = GLenum(buffer[std::size_t(at++)]);
            int vertices = 0;
            if (token == GL_POLYGON_TOKEN) vertices = int(buffer[std::size_t(at++)]);
            if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) vertices = 2;
            if (token == GL_POINT_TOKEN) vertices = 1;
            if (token == GL_PASS_THROUGH_TOKEN) ++at;
            for (int i = 0; i < vertices; ++i, at += 2) {
                sumX += buffer[std::size_t(at)];
                sumY += buffer[std::size_t(at + 1)];
                ++count;
            }
        }
        ASSERT_GT(count, 0);
        x = int(sumX / count);
        y = view->h() - 1 - int(sumY / count);
    }

    // The world point under the view's pixel (x, y) (event coordinates) on
    // what the last frame drew there, from the depth buffer.
    void drawnPoint(int x, int y, double point[3]) {
        SiteDisplay* view = window->view;
        view->make_current();
        view->draw();
        const int row = view->h() - 1 - y;
        GLfloat depth = 1;
        glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        GLdouble modelview[16], projection[16];
        GLint viewport[4] = {0, 0, view->w(), view->h()};
        glViewport(0, 0, view->w(), view->h());
        view->camera.setProjection(true);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        gluUnProject(x + 0.5, row + 0.5, depth, modelview, projection, viewport, &point[0],
                     &point[1], &point[2]);
    }

    // The eye of the world camera, in the world.
    void eye(double point[3]) {
        GLdouble modelview[16];
        window->makeViewCurrent();
        window->site.camera().setProjection(true);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        // The eye is at -R^T t for the modelview's rotation R and offset t.
        for (int i = 0; i < 3; ++i)
            point[i] = -(modelview[4 * i] * modelview[12] + modelview[4 * i + 1] * modelview[13] +
                         modelview[4 * i + 2] * modelview[14]);
    }

    // A rock on the line from the eye to `point`, `share` of the way along.
    void rockOnSight(const double point[3], double share) {
        double from[3];
        eye(from);
        window->site.rocks().emplace_back(float(from[0] + share * (point[0] - from[0])),
                                          float(from[1] + share * (point[1] - from[1])),
                                          float(from[2] + share * (point[2] - from[2])));
    }
};

}  // namespace

TEST_F(MachinePickingTest, LeftClickOnEachMachinesDrawnCentreChoosesIt) {
    for (std::size_t i = 0; i < window->site.machines().size(); ++i) {
        Machine* machine = window->site.machines()[i];
        SCOPED_TRACE(machine->name);
        int x = 0, y = 0;
        drawnCentre(machine, x, y);
        clickView(x, y, FL_LEFT_MOUSE);
        EXPECT_EQ(window->site.chosen(), machine);
        EXPECT_EQ(window->machineList->value(), int(i) + 1) << "its list line is chosen";
    }
}

TEST_F(MachinePickingTest, ClicksOnTheGroundTheSkyOrOutsideTheWorldViewChooseNothing) {
    // The sky: a pixel of the top row in the sky's colour.
    window->makeViewCurrent();
    window->view->draw();
    const std::vector<GLubyte> picture = backBufferPicture(window->view);
    const int w = window->viewWidth(), h = window->viewHeight();
    int skyX = -1;
    for (int x = 0; x < w && skyX < 0; ++x) {
        const std::size_t at = std::size_t(((h - 1) * w + x) * 3);
        if (picture[at] == 0 && picture[at + 1] == 0 && picture[at + 2] > 60) skyX = x;
    }
    ASSERT_GE(skyX, 0) << "no sky in the top row";
    clickView(skyX, 0, FL_LEFT_MOUSE);
    EXPECT_EQ(window->site.chosen(), nullptr) << "the sky";

    // The ground at the site's centre, clear of every machine.
    const WindowPoint centre = projectToWindow(0, 0, 0);
    clickView(int(centre.x), h - 1 - int(centre.y), FL_LEFT_MOUSE);
    EXPECT_EQ(window->site.chosen(), nullptr) << "the ground";

    // A machine under the click, but the right button or another viewpoint.
    int x = 0, y = 0;
    drawnCentre(window->site.machines()[1], x, y);
    clickView(x, y, FL_RIGHT_MOUSE);
    EXPECT_EQ(window->site.chosen(), nullptr) << "the right button";
    window->driverButton->setonly();
    clickView(x, y, FL_LEFT_MOUSE);
    EXPECT_EQ(window->site.chosen(), nullptr) << "the driver's view";
}

// When the machines' shapes cannot be read, a click chooses nothing and the
// notice says why; the program goes on.
TEST_F(MachinePickingTest, AShapeThatCannotBeReadChoosesNothingAndSaysWhy) {
    static FlickeringMachine flicker;  // lives as long as the program, as machines do
    window->addMachine(&flicker);
    int x = 0, y = 0;
    drawnCentre(window->site.machines()[1], x, y);
    clickView(x, y, FL_LEFT_MOUSE);
    EXPECT_EQ(window->site.chosen(), nullptr);
    EXPECT_NE(window->services.get<ViewNotice>().text.find("cannot pick: "), std::string::npos)
        << window->services.get<ViewNotice>().text;
}

// The pick draws nothing that is shown and leaves GL as the frame needs it:
// the picture in the view is untouched and the next frame is the ordinary one.
TEST_F(MachinePickingTest, APickLeavesThePictureAndTheNextFrameAsTheyWere) {
    window->makeViewCurrent();
    startGlTrace();
    window->view->draw();
    const std::vector<GlCall> frame = stopGlTrace();
    const std::vector<GLubyte> picture = backBufferPicture(window->view);

    int x = 0, y = 0;
    drawnCentre(window->site.machines()[2], x, y);
    window->makeViewCurrent();
    window->view->draw();
    EXPECT_EQ(machineAt(*window, x, y), window->site.machines()[2]);
    EXPECT_TRUE(backBufferPicture(window->view) == picture);

    window->makeViewCurrent();
    startGlTrace();
    window->view->draw();
    const std::vector<GlCall> next = stopGlTrace();
    ASSERT_EQ(next.size(), frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) {
        EXPECT_EQ(next[i].name, frame[i].name) << i;
        EXPECT_EQ(next[i].args, frame[i].args) << i;
    }
}

// A table of clicks: on every machine, the ground and the sky, and on every
// machine with a rock behind it and with one in front. The pick chooses what
// selection mode chose, and what the user sees under the pointer.
TEST_F(MachinePickingTest, ATableOfClicksChoosesWhatSelectionModeChose) {
    const std::vector<Machine*>& machines = window->site.machines();
    struct Click {
        std::string what;
        int x, y;
        Machine* expected;
    };
    std::vector<Click> clicks;
    const WindowPoint centre = projectToWindow(0, 0, 0);
    const int h = window->viewHeight();
    clicks.push_back({"the ground", int(centre.x), h - 1 - int(centre.y), nullptr});
    clicks.push_back({"the sky", 2, 2, nullptr});
    std::vector<std::array<double, 3>> onMachine;
    for (Machine* machine : machines) {
        int x = 0, y = 0;
        drawnCentre(machine, x, y);
        clicks.push_back({machine->name, x, y, machine});
        onMachine.push_back({});
        drawnPoint(x, y, onMachine.back().data());
    }

    auto check = [&](const char* rocks) {
        for (const Click& click : clicks) {
            SCOPED_TRACE(click.what + ", " + rocks);
            EXPECT_EQ(machineAt(*window, click.x, click.y), click.expected);
            EXPECT_EQ(selectedBySelectionMode(*window, click.x, click.y), click.expected);
        }
    };
    check("no rocks");
    // A rock behind each machine's point hides nothing ...
    for (const auto& point : onMachine) rockOnSight(point.data(), 1.5);
    check("rocks behind");
    // ... and one halfway between the eye and it hides the machine.
    for (std::size_t i = 0; i < machines.size(); ++i) rockOnSight(onMachine[i].data(), 0.5);
    for (Click& click : clicks)
        if (click.expected) click.expected = nullptr;
    check("rocks in front");
}

// Where a machine stands is read again once it moved: a click where it was
// finds what is there now, a click where it now stands finds it.
TEST_F(MachinePickingTest, AMachineIsPickedWhereItNowStands) {
    Machine* excavator = window->site.machines()[1];
    int x = 0, y = 0;
    drawnCentre(excavator, x, y);
    ASSERT_EQ(machineAt(*window, x, y), excavator);
    excavator->parameters[1] += 50;
    EXPECT_EQ(machineAt(*window, x, y), selectedBySelectionMode(*window, x, y));
    EXPECT_NE(machineAt(*window, x, y), excavator);
    int movedX = 0, movedY = 0;
    drawnCentre(excavator, movedX, movedY);
    EXPECT_EQ(machineAt(*window, movedX, movedY), excavator);
}

// Clicks all over the view, every 25 pixels, choose what selection mode
// chose. Both take everything the square about the click touches; the
// solids are the triangles GL gives back for each polygon, fanned from its
// first point, which may cover a sliver the picture does not show (the
// excavator's boom at the start view), so one click in 200 may differ.
TEST_F(MachinePickingTest, AGridOfClicksOverTheViewChoosesWhatSelectionModeChose) {
    int clicks = 0;
    std::vector<std::string> differing;
    for (int y = 0; y < window->viewHeight(); y += 25)
        for (int x = 0; x < window->viewWidth(); x += 25) {
            ++clicks;
            Machine* picked = machineAt(*window, x, y);
            Machine* selected = selectedBySelectionMode(*window, x, y);
            if (picked != selected)
                differing.push_back("(" + std::to_string(x) + ", " + std::to_string(y) +
                                    "): " + (picked ? picked->name : "nothing") + " against " +
                                    (selected ? selected->name : "nothing"));
        }
    EXPECT_GT(clicks, 500);
    EXPECT_LE(differing.size(), std::size_t(clicks / 200));
    for (const std::string& click : differing) std::printf("differs at %s\n", click.c_str());
}
