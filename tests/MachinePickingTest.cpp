// A left click in the world view chooses the machine under it, through GL's
// selection mode: the picture and the next frame stay as they were.

#include "controls/MachinePicking.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/Machine.h"
#include "support/GlTrace.h"
#include "support/ShownSite.h"
#include "support/WindowProjection.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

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
};

}  // namespace

TEST_F(MachinePickingTest, LeftClickOnEachMachinesDrawnCentreChoosesIt) {
    for (std::size_t i = 0; i < window->machines.size(); ++i) {
        Machine* machine = window->machines[i];
        SCOPED_TRACE(machine->name);
        int x = 0, y = 0;
        drawnCentre(machine, x, y);
        clickView(x, y, FL_LEFT_MOUSE);
        EXPECT_EQ(window->selectedMachine, machine);
        EXPECT_EQ(window->machineList->value(), int(i) + 1) << "its list line is chosen";
    }
}

TEST_F(MachinePickingTest, ClicksOnTheGroundTheSkyOrOutsideTheWorldViewChooseNothing) {
    // The sky: a pixel of the top row in the sky's colour.
    window->view->make_current();
    window->view->draw();
    const std::vector<GLubyte> picture = backBufferPicture(window->view);
    const int w = window->view->w(), h = window->view->h();
    int skyX = -1;
    for (int x = 0; x < w && skyX < 0; ++x) {
        const std::size_t at = std::size_t(((h - 1) * w + x) * 3);
        if (picture[at] == 0 && picture[at + 1] == 0 && picture[at + 2] > 60) skyX = x;
    }
    ASSERT_GE(skyX, 0) << "no sky in the top row";
    clickView(skyX, 0, FL_LEFT_MOUSE);
    EXPECT_EQ(window->selectedMachine, nullptr) << "the sky";

    // The ground at the site's centre, clear of every machine.
    const WindowPoint centre = projectToWindow(0, 0, 0);
    clickView(int(centre.x), h - 1 - int(centre.y), FL_LEFT_MOUSE);
    EXPECT_EQ(window->selectedMachine, nullptr) << "the ground";

    // A machine under the click, but the right button or another viewpoint.
    int x = 0, y = 0;
    drawnCentre(window->machines[1], x, y);
    clickView(x, y, FL_RIGHT_MOUSE);
    EXPECT_EQ(window->selectedMachine, nullptr) << "the right button";
    window->driverButton->setonly();
    clickView(x, y, FL_LEFT_MOUSE);
    EXPECT_EQ(window->selectedMachine, nullptr) << "the driver's view";
}

// The pick draws nothing that is shown and leaves GL as the frame needs it:
// the picture in the view is untouched and the next frame is the ordinary one.
TEST_F(MachinePickingTest, APickLeavesThePictureAndTheNextFrameAsTheyWere) {
    window->view->make_current();
    startGlTrace();
    window->view->draw();
    const std::vector<GlCall> frame = stopGlTrace();
    const std::vector<GLubyte> picture = backBufferPicture(window->view);

    int x = 0, y = 0;
    drawnCentre(window->machines[2], x, y);
    window->view->make_current();
    window->view->draw();
    EXPECT_EQ(machineAt(*window, x, y), window->machines[2]);
    EXPECT_TRUE(backBufferPicture(window->view) == picture);

    window->view->make_current();
    startGlTrace();
    window->view->draw();
    const std::vector<GlCall> next = stopGlTrace();
    ASSERT_EQ(next.size(), frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) {
        EXPECT_EQ(next[i].name, frame[i].name) << i;
        EXPECT_EQ(next[i].args, frame[i].args) << i;
    }
}
