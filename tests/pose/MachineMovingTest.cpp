// Moving and turning a machine on the ground with a plain left-drag in the
// world view: what it sets, its one undo step, Escape, the clearance shown
// beside it, and a click that still only chooses.

#include "pose/MachineMoving.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "clearance/ZoneView.h"
#include "controls/HelpPanel.h"
#include "edit/SiteEditor.h"
#include "geometry/MachineClearance.h"
#include "geometry/MachineFootprint.h"
#include "geometry/SiteGeometry.h"
#include "host/ViewNotice.h"
#include "machines/Machine.h"
#include "render/PlanSight.h"
#include "render/ViewProjection.h"
#include "support/GlTrace.h"
#include "support/ShownSite.h"
#include "support/WindowProjection.h"

#include <FL/Fl.H>
#include <FL/Fl_Valuator.H>
#include <FL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class MachineMovingTest : public ShownSiteTest {
protected:
    MachineMoving& moving() { return window->services.get<MachineMoving>(); }
    EditHistory& history() { return window->services.get<SiteEditor>().history; }

    void mouse(int event, int x, int y, int state = 0) { dragView(event, x, y, state); }

    std::vector<GlCall> drawTraced() {
        window->makeViewCurrent();
        startGlTrace();
        window->view->draw();
        return stopGlTrace();
    }
};

}  // namespace

// A drag from a machine moves it across the floor with the pointer, in
// whole units, and a Shift+drag turns it about its own X and Z in whole
// degrees; the sliders follow, the release is one undo step, and the undo
// gives back the press's site bit for bit.
TEST_F(MachineMovingTest, ADragMovesOrTurnsTheMachineAsOneUndoStep) {
    struct Case {
        const char* name;
        int line;
        int state;
    } cases[] = {{"move the excavator", 2, 0},
                 {"move the crane", 4, 0},
                 {"turn the excavator", 2, FL_SHIFT},
                 {"turn the bulldozer", 1, FL_SHIFT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshSite();
        Machine& machine = *window->machines[std::size_t(c.line - 1)];
        int x = 0, y = 0;
        pixelOn(machine, x, y);
        const SiteSnapshot before = snapshot();
        const std::vector<float> start = machine.parameters;
        const std::size_t steps = history().undoCount();
        double pressX = 0, pressZ = 0;
        groundUnder(x, y, pressX, pressZ);

        mouse(FL_PUSH, x, y, c.state);
        EXPECT_EQ(window->selectedMachine, &machine) << "the press chooses it";
        for (int step = 1; step <= 5; ++step) {
            const int px = x + 9 * step, py = y + 5 * step;
            mouse(FL_DRAG, px, py, c.state);
            ASSERT_TRUE(moving().moving());
            double gx = 0, gz = 0;
            groundUnder(px, py, gx, gz);
            if (c.state & FL_SHIFT) {
                EXPECT_EQ(machine.parameters[0], start[0]);
                EXPECT_EQ(machine.parameters[1], start[1]);
                const double turned = (std::atan2(-(gz - start[1]), gx - start[0]) -
                                       std::atan2(-(pressZ - start[1]), pressX - start[0])) *
                                      180 / M_PI;
                const double expected = std::round(std::remainder(turned, 360.0)) + start[2];
                EXPECT_NEAR(std::remainder(machine.parameters[2] - expected, 360.0), 0, 1e-3);
                EXPECT_EQ(machine.parameters[2], std::round(machine.parameters[2]));
            } else {
                EXPECT_EQ(machine.parameters[0], start[0] + std::round(gx - pressX));
                EXPECT_EQ(machine.parameters[1], start[1] + std::round(gz - pressZ));
                EXPECT_EQ(machine.parameters[2], start[2]);
            }
            for (std::size_t i = 3; i < start.size(); ++i)
                EXPECT_EQ(machine.parameters[i], start[i]) << "its joints stay";
            for (int i = 0; i < window->boundSliderCount(machine); ++i)
                EXPECT_EQ(window->sliders[std::size_t(i)]->value(),
                          double(machine.parameters[std::size_t(i)]));
        }
        EXPECT_NE(machine.parameters, start) << "it moved";
        mouse(FL_RELEASE, x + 45, y + 25, c.state);
        EXPECT_FALSE(moving().moving());
        EXPECT_EQ(history().undoCount(), steps + 1) << "the release is one step";
        window->services.get<SiteEditor>().undo();
        EXPECT_TRUE(sameBits(snapshot(), before));
    }
}

// A press that goes no more than 4 pixels from where it was is a click: it
// chooses the machine and moves nothing. While nothing moves, the view's
// pass is call for call the plain one.
TEST_F(MachineMovingTest, APressThatHardlyMovesOnlyChooses) {
    Machine& excavator = *window->machines[1];
    int x = 0, y = 0;
    pixelOn(excavator, x, y);
    const std::vector<GlCall> plain = drawTraced();
    const SiteSnapshot before = snapshot();
    const std::size_t steps = history().undoCount();
    mouse(FL_PUSH, x, y);
    EXPECT_EQ(window->selectedMachine, &excavator);
    window->selectedMachine = nullptr;  // the same pass as before the choice
    mouse(FL_DRAG, x + 3, y - 2);
    mouse(FL_DRAG, x + 4, y);
    EXPECT_FALSE(moving().moving());
    const std::vector<GlCall> pressed = drawTraced();
    mouse(FL_RELEASE, x + 4, y);
    EXPECT_TRUE(sameBits(snapshot(), before));
    EXPECT_EQ(history().undoCount(), steps);
    ASSERT_EQ(pressed.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_TRUE(pressed[i].name == plain[i].name && pressed[i].args == plain[i].args) << i;
}

// Escape during a move puts the machine back before it closes anything
// else (the help stays open), records nothing, and the rest of the drag
// moves nothing.
TEST_F(MachineMovingTest, EscapeDuringAMovePutsTheMachineBackFirst) {
    Machine& truck = *window->machines[2];
    int x = 0, y = 0;
    pixelOn(truck, x, y);
    press(FL_F + 1);
    ASSERT_TRUE(window->services.get<HelpPanel>().visible);
    const SiteSnapshot before = snapshot();
    const std::size_t steps = history().undoCount();
    mouse(FL_PUSH, x, y);
    mouse(FL_DRAG, x + 40, y + 20);
    ASSERT_TRUE(moving().moving());
    ASSERT_FALSE(sameBits(snapshot(), before));
    press(FL_Escape, FL_BUTTON1);
    EXPECT_FALSE(moving().moving());
    EXPECT_TRUE(sameBits(snapshot(), before));
    EXPECT_TRUE(window->services.get<HelpPanel>().visible) << "the help stays";
    mouse(FL_DRAG, x + 60, y + 20);
    mouse(FL_RELEASE, x + 60, y + 20);
    EXPECT_TRUE(sameBits(snapshot(), before));
    EXPECT_EQ(history().undoCount(), steps);
}

// While a machine moves, its clearance to the nearest other machine is
// written beside it, in the site's unit when it has one.
TEST_F(MachineMovingTest, TheClearanceToTheNearestMachineIsShownWhileMoving) {
    Machine& crane = *window->machines[3];
    int x = 0, y = 0;
    pixelOn(crane, x, y);
    mouse(FL_PUSH, x, y);
    mouse(FL_DRAG, x - 30, y + 10);
    ASSERT_TRUE(moving().moving());
    window->makeViewCurrent();
    const std::vector<PosedMachine>& posed = siteGeometry(*window).pose(window->machines);
    double least = HUGE_VAL;
    std::string nearest;
    for (std::size_t k = 0; k < 3; ++k) {
        const Clearance found = clearanceBetween(posed[3], posed[k]);
        if (found.distance < least) {
            least = found.distance;
            nearest = window->machines[k]->name;
        }
    }
    EXPECT_EQ(moving().clearanceText(), window->site.unit().figure(least) + " to " + nearest);
    const std::vector<GlCall> during = drawTraced();
    bool wrote = false;
    for (const GlCall& call : during) wrote = wrote || call.name == "glLineWidth";
    EXPECT_TRUE(wrote) << "the line to the nearest machine is drawn";

    window->site.plan().unit = SiteUnit("m", 0.5);
    mouse(FL_DRAG, x - 34, y + 10);
    mouse(FL_DRAG, x - 30, y + 10);
    EXPECT_NE(moving().clearanceText().find(" m to "), std::string::npos)
        << moving().clearanceText();
    mouse(FL_RELEASE, x - 30, y + 10);
}

// While a machine moves, its footprint and its zones show on the ground
// with Z never pressed, and go when the drag ends, by its release or by
// Escape: the pass is then call for call the one before the press. Zones
// that Shift+Z showed before the drag stay after it.
TEST_F(MachineMovingTest, TheMovedMachinesFootprintAndZonesShowUntilTheDragEnds) {
    const ZoneView& zones = window->services.get<ZoneView>();
    Machine& excavator = *window->machines[1];
    window->chooseMachine(&excavator);  // the press chooses it anyway
    int x = 0, y = 0;
    pixelOn(excavator, x, y);
    const std::vector<GlCall> plain = drawTraced();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "release");
        mouse(FL_PUSH, x, y);
        mouse(FL_DRAG, x + 30, y + 10);
        ASSERT_TRUE(moving().moving());
        const std::vector<GlCall> during = drawTraced();
        ASSERT_EQ(zones.placed.size(), 1u);
        EXPECT_EQ(zones.placed[0].machine, 1u);
        EXPECT_TRUE(zones.placed[0].moved);
        EXPECT_FALSE(zones.placed[0].zones.tail.empty());
        EXPECT_FALSE(zones.placed[0].zones.reach.empty());
        // The footprint drawn is the machine's where it stands now.
        const std::vector<PosedMachine>& posed = siteGeometry(*window).pose(window->machines);
        const std::vector<Point3> corners = MachineFootprint::of(posed[1]).outlines.at(0);
        bool drawn = false;
        for (const TracedPrimitive& loop : tracedPrimitives(during)) {
            if (loop.mode != GL_LINE_LOOP || loop.vertices.size() != corners.size()) continue;
            bool same = true;
            for (std::size_t k = 0; k < corners.size(); ++k)
                same = same && loop.vertices[k].x == corners[k].x &&
                       loop.vertices[k].z == corners[k].z;
            drawn = drawn || same;
        }
        EXPECT_TRUE(drawn) << "the moved machine's footprint is outlined";
        if (escape) {
            press(FL_Escape, FL_BUTTON1);
            mouse(FL_RELEASE, x + 30, y + 10);
        } else {
            mouse(FL_RELEASE, x + 30, y + 10);
            window->services.get<SiteEditor>().undo();
        }
        EXPECT_FALSE(zones.active());
        // The notice (the undo's, the zones' overlap) is drawn over the site.
        window->services.get<ViewNotice>().clear();
        EXPECT_TRUE(sameCalls(drawTraced(), plain)) << "nothing of the move is left drawn";
    }

    press('z', FL_SHIFT, "Z");
    mouse(FL_PUSH, x, y);
    mouse(FL_DRAG, x + 30, y + 10);
    drawTraced();
    EXPECT_EQ(zones.placed.size(), window->machines.size());
    mouse(FL_RELEASE, x + 30, y + 10);
    drawTraced();
    EXPECT_TRUE(zones.active()) << "Shift+Z had them shown";
    ASSERT_EQ(zones.placed.size(), window->machines.size());
    for (const ZoneView::Placed& p : zones.placed) EXPECT_FALSE(p.moved);
}

// In the plan (N), a drag from a machine's footprint moves it as far as the
// pointer goes at the plan's scale, and the release is one undo step.
TEST_F(MachineMovingTest, InThePlanADragMovesTheMachineAtThePlansScale) {
    press('n', 0, "n");
    const PlanSight& sight = window->site.planSight();
    ASSERT_TRUE(sight.shown);
    Machine& truck = *window->machines[2];
    const std::vector<float> start = truck.parameters;
    const int w = window->viewWidth(), h = window->viewHeight();
    WindowPixel at{};
    ASSERT_TRUE(
        sight.projection(w, h, window->site.plan().north).project({start[0], 0, start[1]}, at));
    const int x = int(at.x), y = h - int(at.y);
    const std::size_t steps = history().undoCount();
    mouse(FL_PUSH, x, y);
    EXPECT_EQ(window->selectedMachine, &truck);
    for (int dx = 10; dx <= 60; dx += 10) mouse(FL_DRAG, x + dx, y);
    mouse(FL_RELEASE, x + 60, y);
    EXPECT_EQ(truck.parameters[0], start[0] + std::round(60 * sight.unitsPerPixel(w, h)));
    EXPECT_EQ(truck.parameters[1], start[1]);
    EXPECT_EQ(history().undoCount(), steps + 1);
}
