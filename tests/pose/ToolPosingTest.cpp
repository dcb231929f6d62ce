// Posing the chosen machine by its tool point in the window: the typed
// target (T), the drag (Ctrl+left-drag) and the value boxes that show what a
// solve set.

#include "pose/ToolPosing.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "controls/ControlKeys.h"
#include "controls/ParameterSlider.h"
#include "machines/Machine.h"
#include "pose/ToolDrag.h"
#include "pose/ToolTargetEntry.h"
#include "support/GlTrace.h"
#include "support/ShownSite.h"
#include "support/WindowProjection.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class ToolPosingTest : public ShownSiteTest {
protected:
    // The features this test drives, found through the host.
    ToolPosing& posing() { return window->services.get<ToolPosing>(); }
    SiteEditor& editor() { return window->services.get<SiteEditor>(); }

    Machine& choose(int line) {
        chooseListLine(*window, line);
        return *window->site.machines()[std::size_t(line - 1)];
    }
    Point3 toolOf(Machine& machine) {
        return *ToolPoseSolver::toolPointAt(machine, machine.parameters);
    }
    // Presses T and types `text` into the entry it opens, then Enter.
    bool typeTarget(const std::string& text) {
        press('t', 0, "t");
        EXPECT_TRUE(posing().entry && posing().entry->shown());
        if (!posing().entry) return false;
        posing().entry->input->value(text.c_str());
        return posing().entry->submit();
    }
    std::string valueBox(int slider) {
        char text[128];
        static_cast<ParameterSlider*>(window->sliders[std::size_t(slider)])->format(text);
        return text;
    }
};

double distance(Point3 a, Point3 b) {
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z);
}

std::string pointText(Point3 p) {
    char text[128];
    std::snprintf(text, sizeof text, "%.9g, %.9g, %.9g", double(p.x), double(p.y), double(p.z));
    return text;
}

}  // namespace

// A value box shows decimals only for a value that is neither whole nor the
// start value; the rest look as the toolkit has always shown them.
TEST(ParameterSlider, ShowsUpToTwoDecimalsOnlyForANonWholeValueOtherThanTheStart) {
    struct Case {
        double value, start;
        const char* shown;
    } cases[] = {
        {3, 0, "3"},       {-45, 0, "-45"},      {0.5, 0.5, "0"},   {2.5, 0.5, "2.5"},
        {0.25, 0, "0.25"}, {-1.333, 0, "-1.33"}, {12.999, 0, "13"}, {-0.001, 0, "0"},
        {0.5f, 0.5f, "0"}, {79.996, 0, "80"},
    };
    ParameterSlider slider(0, 0, 160, 20, "s");
    slider.bounds(-100, 100);
    slider.step(1);
    for (const Case& c : cases) {
        slider.startValue(c.start);
        slider.value(c.value);
        char text[128];
        slider.format(text);
        EXPECT_STREQ(text, c.shown) << c.value << " starting at " << c.start;
    }
}

TEST(ToolTargetEntry, ReadsThreeFiniteNumbersSeparatedBySpacesOrCommas) {
    struct Case {
        const char* text;
        bool taken;
        Point3 point;
        const char* messageHas;
    } cases[] = {
        {"1 2 3", true, {1, 2, 3}, ""},
        {"  -1.5,2.25 , 3e1 ", true, {-1.5f, 2.25f, 30}, ""},
        {"1,2,3", true, {1, 2, 3}, ""},
        {"", false, {}, "Type three numbers"},
        {"1 2", false, {}, "Three numbers"},
        {"1 2 3 4", false, {}, "Only three"},
        {"1 x 3", false, {}, "Not a number"},
        {"1 2 3x", false, {}, "Not a number"},
        {"1 nan 3", false, {}, "Not a number"},
        {"1 2 1e39", false, {}, "Out of range"},
        {"1e999 2 3", false, {}, "Out of range"},
        {"1 -inf 3", false, {}, "Out of range"},
        {"1 2 1e-999", true, {1, 2, 0}, ""},
    };
    for (const Case& c : cases) {
        Point3 point{-7, -7, -7};
        std::string message;
        EXPECT_EQ(ToolTargetEntry::parse(c.text, point, message), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(point.x, c.point.x) << c.text;
            EXPECT_EQ(point.y, c.point.y) << c.text;
            EXPECT_EQ(point.z, c.point.z) << c.text;
        } else {
            EXPECT_NE(message.find(c.messageHas), std::string::npos) << c.text << ": " << message;
            EXPECT_EQ(point.x, -7) << "a refused entry leaves the point alone";
        }
    }
}

TEST_F(ToolPosingTest, TNeedsAChosenMachineAndOpensOnItsToolPoint) {
    press('t', 0, "t");
    EXPECT_FALSE(posing().entry && posing().entry->shown()) << "nothing chosen";

    Machine& excavator = choose(2);
    const SiteSnapshot before = snapshot();
    press('t', 0, "t");
    ASSERT_TRUE(posing().entry && posing().entry->shown());
    const ToolTargetEntry& entry = *posing().entry;
    EXPECT_EQ(std::string(entry.input->value()), ToolTargetEntry::pointText(toolOf(excavator)));
    // Inside the main window, over the panel, within the window's edges.
    EXPECT_EQ(entry.parent(), window);
    EXPECT_GE(entry.x(), window->panel->x());
    EXPECT_LE(entry.x() + entry.w(), window->w());
    EXPECT_LE(entry.y() + entry.h(), window->h());
    EXPECT_STREQ(entry.heading->label(), "Excavator tool: x y z");
    // A click outside it closes it.
    Fl::e_x = 10;
    Fl::e_y = 10;
    window->pointerPressed.emit();
    EXPECT_FALSE(entry.shown());
    press('t', 0, "t");
    // Escape closes the entry first, not the window, and changes nothing.
    EXPECT_TRUE(window->escape.closeInnermost());
    EXPECT_FALSE(posing().entry->shown());
    EXPECT_TRUE(window->shown());
    EXPECT_TRUE(sameBits(snapshot(), before));

    // Enter on the text as it opened is the tool point itself: no step.
    press('t', 0, "t");
    EXPECT_TRUE(posing().entry->submit());
    EXPECT_TRUE(sameBits(snapshot(), before));
    EXPECT_EQ(editor().history.undoCount(), 0u);
}

TEST_F(ToolPosingTest, EnterSolvesAsOneUndoStepAndABadEntryChangesNothing) {
    Machine& excavator = choose(2);
    const SiteSnapshot before = snapshot();

    EXPECT_FALSE(typeTarget("70 20"));
    EXPECT_TRUE(posing().entry->shown());
    EXPECT_NE(std::string(posing().entry->message->label()).find("Three numbers"),
              std::string::npos);
    EXPECT_TRUE(sameBits(snapshot(), before));
    posing().entry->hide();

    // A reachable target: the tool point of a pose with every joint in range.
    std::vector<float> pose = excavator.parameters;
    pose[3] = 30.5f, pose[4] = 40.25f, pose[5] = 20, pose[6] = 10;
    const Point3 target = *ToolPoseSolver::toolPointAt(excavator, pose);
    ASSERT_TRUE(typeTarget(pointText(target)));
    EXPECT_FALSE(posing().entry->shown());
    EXPECT_LE(distance(toolOf(excavator), target), ToolPoseSolver::ReachTolerance);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(excavator.parameters[std::size_t(i)], before.parameters[1][std::size_t(i)]);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(window->sliders[std::size_t(i)]->value(),
                  double(excavator.parameters[std::size_t(i)]));
    // The value boxes show the solved values' decimals.
    char shown[32];
    ParameterSlider::writeDecimals(excavator.parameters[4], shown, sizeof shown);
    EXPECT_EQ(valueBox(4), shown);
    EXPECT_FALSE(window->services.get<ViewNotice>().shown()) << "reached: no notice";

    EXPECT_EQ(editor().history.undoCount(), 1u);
    editor().undo();
    EXPECT_TRUE(sameBits(snapshot(), before)) << "undo gives the exact earlier pose";
    EXPECT_EQ(valueBox(4), "45") << "the start value as it has always shown";
}

TEST_F(ToolPosingTest, AnOutOfReachTargetIsSolvedAsNearAsItCanBeAndSaysByHowMuch) {
    Machine& crane = choose(4);
    EXPECT_EQ(valueBox(5), "0") << "the extension's start value 0.5 shows as it always has";
    const Point3 tool = toolOf(crane);
    ASSERT_TRUE(typeTarget(pointText({tool.x, tool.y + 400, tool.z})));
    const Point3 reached = toolOf(crane);
    const double miss = distance(reached, {tool.x, tool.y + 400, tool.z});
    EXPECT_GT(miss, 100);
    EXPECT_GT(reached.y, tool.y) << "the tool came as near as it could";
    char expected[64];
    std::snprintf(expected, sizeof expected, "out of reach by %.1f", miss);
    EXPECT_EQ(window->services.get<ViewNotice>().text, expected);
    EXPECT_EQ(editor().history.undoCount(), 1u);
}

// On a site with a unit, T shows the tool point in it, takes the target in
// it and says the miss in it.
TEST_F(ToolPosingTest, TheEntryTakesAndTheNoticeSaysTheSitesUnit) {
    window->site.plan().unit = SiteUnit("m", 0.25);
    Machine& crane = choose(4);
    const Point3 tool = toolOf(crane);
    press('t', 0, "t");
    ToolTargetEntry* entry = posing().entry;
    ASSERT_TRUE(entry && entry->shown());
    EXPECT_EQ(std::string(entry->input->value()),
              ToolTargetEntry::pointText({tool.x / 4, tool.y / 4, tool.z / 4}));
    EXPECT_STREQ(entry->message->label(), "In m; Enter solves, Escape closes");
    entry->hide();

    // 100 m up is 400 world units up.
    ASSERT_TRUE(typeTarget(pointText({tool.x / 4, tool.y / 4 + 100, tool.z / 4})));
    const double miss = distance(toolOf(crane), {tool.x, tool.y + 400, tool.z});
    EXPECT_GT(miss, 100);
    char expected[64];
    std::snprintf(expected, sizeof expected, "out of reach by %.1f m", miss / 4);
    EXPECT_EQ(window->view->notice.text, expected);
}

TEST_F(ToolPosingTest, ASiteSavedAfterASolveOpensToTheSamePose) {
    Machine& truck = choose(3);
    const Point3 tool = toolOf(truck);
    ASSERT_TRUE(typeTarget(pointText({tool.x, tool.y + 2.5f, tool.z})));
    const SiteSnapshot solved = snapshot();
    const std::string path =
        (std::filesystem::temp_directory_path() / "moundry-tool-posing-test.json").string();
    window->services.get<SiteDocument>().saveTo(path);
    editor().undo();
    window->services.get<SiteDocument>().open(path);
    std::filesystem::remove(path);
    EXPECT_TRUE(sameBits(snapshot(), solved));
}

namespace {

// The drags of the tool point, sent to the view as the toolkit hands them.
class ToolDragTest : public ToolPosingTest {
protected:
    void mouse(int event, double x, double y, int state) { dragView(event, int(x), int(y), state); }
    // Where the world camera shows the point, in the view's pixels (y down).
    WindowPoint onScreen(Point3 p) {
        withWorldCamera([&] { at = projectToWindow(p.x, p.y, p.z); });
        return {at.x, window->viewHeight() - at.y, at.depth};
    }
    // The world camera's line of sight through the view's centre.
    void lineOfSight(double direction[3]) {
        withWorldCamera([&] {
            GLdouble modelview[16], projection[16];
            glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
            glGetDoublev(GL_PROJECTION_MATRIX, projection);
            const GLint viewport[4] = {0, 0, window->viewWidth(), window->viewHeight()};
            double near[3], far[3];
            const double x = window->viewWidth() / 2.0, y = window->viewHeight() / 2.0;
            gluUnProject(x, y, 0, modelview, projection, viewport, &near[0], &near[1], &near[2]);
            gluUnProject(x, y, 1, modelview, projection, viewport, &far[0], &far[1], &far[2]);
            for (int i = 0; i < 3; ++i) direction[i] = far[i] - near[i];
        });
    }
    std::vector<GlCall> drawTraced() {
        window->makeViewCurrent();
        startGlTrace();
        window->view->draw();
        return stopGlTrace();
    }

private:
    WindowPoint at{};
};

bool samePrefix(const std::vector<GlCall>& calls, const std::vector<GlCall>& prefix) {
    if (calls.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (calls[i].name != prefix[i].name || calls[i].args != prefix[i].args) return false;
    return true;
}

}  // namespace

// Ctrl+left-drag moves the target under the pointer in the level plane
// through the tool's press height; with Shift, in the upright plane facing the
// camera. The joints and sliders follow each motion, and the release is one
// undo step that gives back the exact pose of the press.
TEST_F(ToolDragTest, TheToolFollowsThePointerInItsPlaneAndTheReleaseIsOneUndoStep) {
    struct Case {
        const char* name;
        int state;
        int line;
    } cases[] = {{"level", FL_CTRL, 2},
                 {"upright", FL_CTRL | FL_SHIFT, 2},
                 {"level crane", FL_CTRL, 4},
                 {"upright truck bed", FL_CTRL | FL_SHIFT, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSite();
        Machine& machine = choose(c.line);
        const SiteSnapshot before = snapshot();
        const std::size_t steps = editor().history.undoCount();
        const Point3 pressed = toolOf(machine);
        const WindowPoint start = onScreen(pressed);
        double sight[3];
        lineOfSight(sight);

        mouse(FL_PUSH, start.x, start.y, c.state);
        ASSERT_TRUE(posing().dragging());
        bool moved = false;
        for (int step = 1; step <= 4; ++step) {
            const double x = start.x + 4 * step, y = start.y - 3 * step;
            mouse(FL_DRAG, x, y, c.state);
            const ToolDrag& drag = *posing().drag;
            // The target is under the pointer, in the drag's plane.
            const WindowPoint target = onScreen(drag.target);
            EXPECT_NEAR(target.x, x, 1.0);
            EXPECT_NEAR(target.y, y, 1.0);
            if (c.state & FL_SHIFT) {
                const double flat = std::hypot(sight[0], sight[2]);
                EXPECT_NEAR(((drag.target.x - pressed.x) * sight[0] +
                             (drag.target.z - pressed.z) * sight[2]) /
                                flat,
                            0, 1e-3);
            } else {
                EXPECT_EQ(drag.target.y, pressed.y);
            }
            // The tool point is the machine's own, and the sliders show it.
            EXPECT_EQ(distance(drag.tool, toolOf(machine)), 0.0);
            for (int i = 0; i < window->boundSliderCount(machine); ++i)
                EXPECT_EQ(window->sliders[std::size_t(i)]->value(),
                          double(machine.parameters[std::size_t(i)]));
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(machine.parameters[std::size_t(i)],
                          before.parameters[std::size_t(c.line - 1)][std::size_t(i)]);
            moved = moved || distance(drag.tool, pressed) > 0.1;
        }
        EXPECT_TRUE(moved) << "the joints followed";
        mouse(FL_RELEASE, start.x + 16, start.y - 12, c.state);
        EXPECT_FALSE(posing().dragging());
        EXPECT_EQ(editor().history.undoCount(), steps + 1) << "the release is one step";
        editor().undo();
        EXPECT_TRUE(sameBits(snapshot(), before));
    }
}

// Ctrl+Z in the middle of a drag takes back the drag so far, as its own
// step: the steps before it stay, redo makes the drag's pose again, and the
// release after it records nothing more.
TEST_F(ToolDragTest, UndoInTheMiddleOfADragTakesBackTheDragAlone) {
    Machine& excavator = choose(2);
    press('a', 0, "a");  // Add Rock: a step of its own before the drag
    const SiteSnapshot before = snapshot();
    const std::size_t steps = editor().history.undoCount();
    const WindowPoint start = onScreen(toolOf(excavator));
    mouse(FL_PUSH, start.x, start.y, FL_CTRL);
    mouse(FL_DRAG, start.x + 30, start.y - 10, FL_CTRL);
    const std::vector<float> dragged = excavator.parameters;
    ASSERT_NE(dragged, before.parameters[1]);

    press('z', FL_CTRL | FL_BUTTON1, "z");
    EXPECT_FALSE(posing().dragging());
    EXPECT_TRUE(sameBits(snapshot(), before)) << "back to the pose of the press";
    EXPECT_EQ(editor().history.undoCount(), steps);
    EXPECT_EQ(editor().history.redoCount(), 1u);
    mouse(FL_DRAG, start.x + 40, start.y - 10, FL_CTRL);
    mouse(FL_RELEASE, start.x + 40, start.y - 10, FL_CTRL);
    EXPECT_TRUE(sameBits(snapshot(), before)) << "the rest of the drag moves nothing";
    EXPECT_EQ(editor().history.undoCount(), steps);
    editor().redo();
    EXPECT_EQ(excavator.parameters, dragged);
}

// While no drag is under way the view's pass is call for call the plain one;
// during a drag the marker and its line are drawn after the whole site, and
// once released nothing of them is left. A plain left click still picks,
// and a Ctrl+left press with nothing chosen picks too.
TEST_F(ToolDragTest, TheMarkerIsDrawnOnlyDuringADragAndAPlainClickStillPicks) {
    Machine& excavator = choose(2);
    const std::vector<GlCall> plain = drawTraced();
    const WindowPoint start = onScreen(toolOf(excavator));
    mouse(FL_PUSH, start.x, start.y, FL_CTRL);
    mouse(FL_DRAG, start.x + 30, start.y, FL_CTRL);
    const std::vector<GlCall> during = drawTraced();
    const ToolDrag drag = *posing().drag;
    mouse(FL_RELEASE, start.x + 30, start.y, FL_CTRL);
    // Released, the pass is the plain one of the new pose: the drag's pass
    // was that, then the marker.
    const std::vector<GlCall> after = drawTraced();
    EXPECT_EQ(after.size(), plain.size());
    ASSERT_GT(during.size(), after.size());
    EXPECT_TRUE(samePrefix(during, after));
    const std::vector<GlCall> marker(during.begin() + std::ptrdiff_t(after.size()), during.end());
    const std::vector<TracedPrimitive> lines = tracedPrimitives(marker);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].vertices.size(), distance(drag.tool, drag.target) > 0 ? 8u : 6u);
    EXPECT_EQ(lines[0].vertices[0].x, float(drag.target.x) - ToolDrag::MarkerSize);
    EXPECT_EQ(lines[0].vertices[0].y, drag.target.y);
    // Undone, the pass is call for call the one before the drag.
    editor().undo();
    window->services.get<ViewNotice>().clear();  // the undo's notice, drawn over the site
    const std::vector<GlCall> undone = drawTraced();
    EXPECT_EQ(undone.size(), plain.size());
    EXPECT_TRUE(samePrefix(undone, plain));

    // A plain click picks the machine under it; so does a Ctrl+click with
    // nothing chosen.
    window->machineList->deselect();
    window->machineList->do_callback();
    ASSERT_EQ(window->site.chosen(), nullptr);
    for (int state : {0, FL_CTRL}) {
        window->machineList->deselect();
        window->machineList->do_callback();
        const WindowPoint body = onScreen({excavator.parameters[0], 4, excavator.parameters[1]});
        mouse(FL_PUSH, body.x, body.y, state);
        mouse(FL_RELEASE, body.x, body.y, state);
        EXPECT_EQ(window->site.chosen(), &excavator) << state;
        EXPECT_FALSE(posing().dragging());
    }
}
