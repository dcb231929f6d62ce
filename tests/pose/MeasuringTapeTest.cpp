// The measuring tape in the window: Q arms it, a drag on the ground draws a
// dimension line as one undo step, a click chooses a line, a drag moves its
// end, Backspace and Shift+Q remove lines, Shift snaps to a machine.

#include "pose/MeasuringTape.h"

#include "app/MoundryWindow.h"
#include "edit/SiteEditor.h"
#include "machines/Machine.h"
#include "support/ShownSite.h"
#include "support/WindowProjection.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <vector>

namespace {

class MeasuringTapeTest : public ShownSiteTest {
protected:
    MeasuringTape& tape() { return window->services.get<MeasuringTape>(); }
    EditHistory& history() { return window->services.get<SiteEditor>().history; }
    const std::vector<DimensionLine>& lines() { return window->site.plan().dimensions; }

    // A left-drag from (x0, y0) to (x1, y1) in six motions.
    void dragFrom(int x0, int y0, int x1, int y1, int state = 0) {
        dragView(FL_PUSH, x0, y0, state);
        for (int k = 1; k <= 6; ++k)
            dragView(FL_DRAG, x0 + (x1 - x0) * k / 6, y0 + (y1 - y0) * k / 6, state);
        dragView(FL_RELEASE, x1, y1, state);
    }
    // Where the world camera shows the floor's point (x, z), in the view's
    // pixels (y down).
    void pixelOf(double x, double z, int& px, int& py) {
        WindowPoint at{};
        withWorldCamera([&] { at = projectToWindow(x, 0, z); });
        px = int(at.x + 0.5);
        py = int(window->viewHeight() - at.y + 0.5);
    }
    // The site's centre, clear of every machine, as the press of a line.
    void centre(int& x, int& y) { pixelOf(0, 0, x, y); }
};

}  // namespace

// Armed, a drag on the ground draws a line from the floor's point under the
// press to the one under the release, moving no machine, even from one; its
// length is written in the site's unit. It is one undo step, and the undo
// gives the plan back bit for bit.
TEST_F(MeasuringTapeTest, ADragOnTheGroundMeasuresItAsOneUndoStep) {
    press('q', 0, "q");
    ASSERT_TRUE(tape().armed());
    int x = 0, y = 0;
    centre(x, y);
    const SiteSnapshot machines = snapshot();
    const PlanSettings before = window->site.plan();
    const std::size_t steps = history().undoCount();
    dragFrom(x, y, x + 90, y + 30);
    ASSERT_EQ(lines().size(), 1u);
    double x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    groundUnder(x, y, x0, z0);
    groundUnder(x + 90, y + 30, x1, z1);
    const DimensionLine line = lines()[0];
    EXPECT_NEAR(line.x1, x0, 1e-3);
    EXPECT_NEAR(line.z1, z0, 1e-3);
    EXPECT_NEAR(line.x2, x1, 1e-3);
    EXPECT_NEAR(line.z2, z1, 1e-3);
    EXPECT_NEAR(line.length(), std::hypot(x1 - x0, z1 - z0), 1e-3);
    EXPECT_EQ(tape().lengthText(line), window->site.unit().format(line.length()));
    EXPECT_NE(tape().lengthText(line).find(" units"), std::string::npos);
    EXPECT_EQ(history().undoCount(), steps + 1);

    // From a machine: a line all the same, and the machine stays.
    Machine& excavator = *window->machines[1];
    int mx = 0, my = 0;
    pixelOn(excavator, mx, my);
    dragFrom(mx, my, mx + 40, my + 40);
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_TRUE(sameBits(snapshot(), machines)) << "no machine moved";

    window->site.plan().unit = SiteUnit("m", 0.25);
    EXPECT_EQ(tape().lengthText(line), SiteUnit("m", 0.25).format(line.length()));
    window->site.plan().unit = SiteUnit();

    window->services.get<SiteEditor>().undo();
    window->services.get<SiteEditor>().undo();
    EXPECT_TRUE(window->site.plan() == before);
    window->services.get<SiteEditor>().redo();
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_TRUE(lines()[0] == line);
}

// A click on a line chooses it; a drag of its end moves that end alone, as
// one step; Backspace removes the chosen line and Shift+Q every line, each
// one step. A press that hardly moves draws no line.
TEST_F(MeasuringTapeTest, LinesAreChosenMovedByTheirEndsAndRemoved) {
    press('q', 0, "q");
    int x = 0, y = 0;
    centre(x, y);
    dragFrom(x, y, x + 80, y);
    dragFrom(x, y + 60, x + 80, y + 60);
    ASSERT_EQ(lines().size(), 2u);
    dragFrom(x + 200, y + 10, x + 203, y + 11);
    EXPECT_EQ(lines().size(), 2u) << "a click on the ground draws nothing";

    clickView(x + 40, y + 60, FL_LEFT_MOUSE);
    EXPECT_EQ(tape().chosen(), std::optional<std::size_t>(1));

    const DimensionLine first = lines()[0];
    const std::size_t steps = history().undoCount();
    dragFrom(x + 80, y, x + 120, y - 40);
    EXPECT_EQ(history().undoCount(), steps + 1);
    EXPECT_EQ(lines()[0].x1, first.x1);
    EXPECT_EQ(lines()[0].z1, first.z1);
    double gx = 0, gz = 0;
    groundUnder(x + 120, y - 40, gx, gz);
    EXPECT_NEAR(lines()[0].x2, gx, 1e-3);
    EXPECT_NEAR(lines()[0].z2, gz, 1e-3);
    EXPECT_EQ(tape().chosen(), std::optional<std::size_t>(0)) << "the dragged line is chosen";

    const DimensionLine second = lines()[1];
    press(FL_BackSpace);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_TRUE(lines()[0] == second);
    EXPECT_EQ(history().undoCount(), steps + 2);

    press('q', FL_SHIFT, "Q");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(history().undoCount(), steps + 3);
    window->services.get<SiteEditor>().undo();
    EXPECT_EQ(lines().size(), 1u);
}

// With Shift held, an end that comes near a machine's turning centre lands
// on it exactly.
TEST_F(MeasuringTapeTest, ShiftSnapsAnEndToAMachinesCentre) {
    press('q', 0, "q");
    const Machine& truck = *window->machines[2];
    int tx = 0, ty = 0, x = 0, y = 0;
    pixelOf(truck.parameters[0], truck.parameters[1], tx, ty);
    centre(x, y);
    dragFrom(x, y, tx + 5, ty - 4, FL_SHIFT);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].x2, truck.parameters[0]);
    EXPECT_EQ(lines()[0].z2, truck.parameters[1]);
}

// Escape or Q again puts the tape away; put away, a drag on the ground
// draws nothing and Backspace is left to the rest of the window.
TEST_F(MeasuringTapeTest, EscapeOrQPutsTheTapeAway) {
    press('q', 0, "q");
    press(FL_Escape);
    EXPECT_FALSE(tape().armed());
    press('q', 0, "q");
    press('q', 0, "q");
    EXPECT_FALSE(tape().armed());
    int x = 0, y = 0;
    centre(x, y);
    dragFrom(x, y, x + 80, y);
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(tape().removeChosen());
}

// In the plan (N), a drag measures the ground at the plan's scale.
TEST_F(MeasuringTapeTest, InThePlanADragMeasuresAtThePlansScale) {
    press('n', 0, "n");
    ASSERT_TRUE(window->site.planSight().shown);
    press('q', 0, "q");
    const int w = window->viewWidth(), h = window->viewHeight();
    dragFrom(w / 2, h - 20, w / 2 + 90, h - 20);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_NEAR(lines()[0].length(), 90 * window->site.planSight().unitsPerPixel(w, h), 1e-3);
    EXPECT_NEAR(lines()[0].z1, lines()[0].z2, 1e-4) << "across the view is along X";
}
