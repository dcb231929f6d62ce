// The chain panel (X): hidden, the frame is the frame without it, call for
// call; shown, it follows the chosen machine's sliders, chooses rows by key
// and click, steps through the build with B, and Escape ends the stepping
// before it hides the panel.

#include "overlays/ChainPanel.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/Machine.h"
#include "support/GlTrace.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Valuator.H>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ChainPanelTest : public ShownSiteTest {
protected:
    void SetUp() override {
        ShownSiteTest::SetUp();
        panel = &window->services.get<ChainPanel>();
        excavator = window->machines[1];
    }

    std::vector<GlCall> drawTraced() {
        window->makeViewCurrent();
        startGlTrace();
        window->view->draw();
        return stopGlTrace();
    }

    void drawFrame() {
        window->makeViewCurrent();
        window->view->draw();
    }

    // The chain's row whose operation starts with `text`, or null.
    const MachineChain::Row* row(const std::string& text) const {
        for (const MachineChain::Row& r : panel->chain().rows)
            if (r.operation.rfind(text, 0) == 0) return &r;
        return nullptr;
    }

    ChainPanel* panel = nullptr;
    Machine* excavator = nullptr;
};

}  // namespace

TEST_F(ChainPanelTest, NeedsAChosenMachineAndLeavesNoTraceOnceHidden) {
    EXPECT_TRUE(press('x', 0, "x"));
    EXPECT_FALSE(panel->visible) << "X with no machine chosen";

    window->chooseMachine(excavator);
    const std::vector<GlCall> before = drawTraced();
    press('x', 0, "x");
    ASSERT_TRUE(panel->visible);
    drawFrame();
    EXPECT_TRUE(excavator->drawing.recordChain);
    // The chosen level's outline leaves the whole machine drawn next time.
    EXPECT_EQ(excavator->drawing.shownFrom, 0);
    EXPECT_EQ(excavator->drawing.shownLevels, -1);
    ASSERT_FALSE(panel->chain().rows.empty());
    EXPECT_EQ(panel->chain().rows.front().path, "Excavator");

    press('x', 0, "x");
    EXPECT_FALSE(panel->visible);
    EXPECT_FALSE(excavator->drawing.recordChain);
    for (Fl_Valuator* slider : window->sliders)
        EXPECT_EQ(slider->labelcolor(), FL_FOREGROUND_COLOR);
    EXPECT_TRUE(sameCalls(drawTraced(), before));
}

TEST_F(ChainPanelTest, TheChosenRowMarksItsSliderAndTheRowsFollowIt) {
    window->chooseMachine(excavator);
    press('x', 0, "x");
    drawFrame();
    ASSERT_NE(row("rotate 45 about z"), nullptr);
    const double endBefore = panel->chain().chainEnd[1];

    // Choosing the boom's rotation marks the "Arm" slider's label, and only
    // it; the focus stays where it was.
    Fl_Widget* focus = Fl::focus();
    while (panel->chosenRow < int(panel->chain().rows.size()) - 1 &&
           panel->chain().rows[std::size_t(panel->chosenRow)].operation.rfind("rotate 45", 0) !=
               0) {
        press(FL_Down, FL_CTRL);
        drawFrame();
    }
    EXPECT_EQ(panel->markedParameters(), std::vector<std::string>{"Arm"});
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(window->sliders[i]->labelcolor() != FL_FOREGROUND_COLOR, i == 4) << i;
    EXPECT_EQ(Fl::focus(), focus);

    // The excavator's "Arm" slider (its fifth) to 30.
    window->sliders[4]->value(30);
    window->sliders[4]->do_callback();
    drawFrame();
    const MachineChain::Row* arm = row("rotate 30 about z");
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->drivers.size(), 1u);
    EXPECT_EQ(arm->drivers[0].name, "Arm");
    EXPECT_EQ(arm->drivers[0].value, 30);
    EXPECT_LT(panel->chain().chainEnd[1], endBefore) << "a lower boom lowers the chain's end";
}

TEST_F(ChainPanelTest, RowsAreChosenByKeyAndClickAndTheBuildStepsToTheirLevel) {
    window->chooseMachine(excavator);
    press('x', 0, "x");
    drawFrame();
    press(FL_Down, FL_CTRL);
    press(FL_Down, FL_CTRL);
    EXPECT_EQ(panel->chosenRow, 2);
    press(FL_Up, FL_CTRL);
    EXPECT_EQ(panel->chosenRow, 1);

    // Lines from the top: the title, "Excavator", its three rows, "house",
    // then the house's first row (the chain's fourth).
    const int line = 6;
    clickView(30, ChainPanel::Margin + ChainPanel::Padding + line * ChainPanel::LineHeight + 7,
              FL_LEFT_MOUSE);
    EXPECT_EQ(panel->chosenRow, 3);
    EXPECT_EQ(panel->chain().rows[3].path, "Excavator/house");

    // B draws the machine up to the house's level; Escape draws it whole,
    // and then hides the panel.
    press('b', 0, "b");
    drawFrame();
    EXPECT_EQ(excavator->drawing.shownLevels, 2);
    press(FL_Escape);
    EXPECT_TRUE(panel->visible);
    EXPECT_FALSE(panel->stepping);
    drawFrame();
    EXPECT_EQ(excavator->drawing.shownLevels, -1);
    press(FL_Escape);
    EXPECT_FALSE(panel->visible);
}

TEST_F(ChainPanelTest, CtrlUpAndDownChooseTheRowWhateverHasTheFocus) {
    window->chooseMachine(excavator);
    const int listLine = window->machineList->value();
    ASSERT_GT(listLine, 0);

    // Hidden, a focused list moves its own choice by them, as any list does.
    ASSERT_TRUE(window->machineList->take_focus());
    press(FL_Down, FL_CTRL);
    EXPECT_EQ(window->machineList->value(), listLine + 1);
    window->machineList->select(listLine);
    window->machineList->do_callback();
    ASSERT_EQ(window->site.chosen(), excavator);

    // Shown, they choose the panel's row, and the focus stays where it was.
    press('x', 0, "x");
    drawFrame();
    Fl_Widget* const focused[] = {window->machineList, window->sliders[4], window->worldButton,
                                  window->addRockButton, window->view};
    int expected = 0;
    for (Fl_Widget* widget : focused) {
        Fl::focus(widget);
        press(FL_Down, FL_CTRL);
        press(FL_Down, FL_CTRL);
        press(FL_Up, FL_CTRL);
        ++expected;
        EXPECT_EQ(panel->chosenRow, expected) << widget->label();
        EXPECT_EQ(Fl::focus(), widget) << widget->label();
        EXPECT_EQ(window->machineList->value(), listLine) << widget->label();
    }
    EXPECT_EQ(window->site.chosen(), excavator);

    // Hidden again, the list has its keys back.
    press('x', 0, "x");
    Fl::focus(window->machineList);
    press(FL_Up, FL_CTRL);
    EXPECT_EQ(window->machineList->value(), listLine - 1);
}

// At the start size, at a large one and at the smallest the window allows,
// the box lies inside the view, and where the room allows every text lies
// inside the box: the matrices beside the rows in a wide view, below them at
// the start size, the drivers under their rows in the narrowest.
TEST_F(ChainPanelTest, TheBoxFitsTheViewAtEverySize) {
    struct Case {
        int width, height;
        int machine;
        bool matricesBelow, driversBelow, whole;
    };
    const Case cases[] = {
        {800, 600, 1, true, false, true}, {1000, 740, 1, false, false, true},
        {800, 600, 3, true, false, true}, {1000, 740, 3, true, false, true},
        {400, 600, 1, true, true, false}, {400, 600, 3, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                     window->machines[std::size_t(c.machine)]->name);
        window->resize(window->x(), window->y(), c.width, c.height);
        window->chooseMachine(window->machines[std::size_t(c.machine)]);
        if (!panel->visible) press('x', 0, "x");
        drawFrame();
        drawFrame();  // the second frame shows the chain the first recorded
        const ChainPanel::Box& box = panel->drawnBox();
        const ChainPanel::Layout& layout = panel->drawnLayout();
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.bottom, 0);
        EXPECT_LE(box.right, window->viewWidth());
        EXPECT_LE(box.top, window->viewHeight());
        EXPECT_EQ(layout.matricesBelow, c.matricesBelow);
        EXPECT_EQ(layout.driversBelow, c.driversBelow);
        ASSERT_FALSE(layout.pieces.empty());
        for (const ChainPanel::Layout::Piece& piece : layout.pieces) {
            EXPECT_GE(piece.line, 0);
            EXPECT_LT(piece.line, layout.lines) << piece.text;
            if (c.whole) {
                EXPECT_LE(float(piece.x) + piece.width, float(layout.width)) << piece.text;
            }
        }
    }
}

// The crane's chain is longer than the start size's room: the list scrolls,
// the chosen row comes into view as the choice moves, and the wheel over the
// box scrolls it, the matrices staying below.
TEST_F(ChainPanelTest, ALongChainScrollsAndKeepsTheChosenRowInView) {
    Machine* crane = window->machines[3];
    window->chooseMachine(crane);
    press('x', 0, "x");
    drawFrame();
    drawFrame();
    ASSERT_TRUE(panel->drawnLayout().scrolls());
    EXPECT_EQ(panel->drawnLayout().scrolled, 0);
    auto chosenRowShown = [this] {
        for (const ChainPanel::Layout::Piece& piece : panel->drawnLayout().pieces)
            if (piece.row == panel->chosenRow) return true;
        return false;
    };
    const int rows = int(panel->chain().rows.size());
    for (int i = 1; i < rows; ++i) press(FL_Down, FL_CTRL);
    drawFrame();
    EXPECT_EQ(panel->chosenRow, rows - 1);
    EXPECT_TRUE(chosenRowShown());
    const int scrolled = panel->drawnLayout().scrolled;
    EXPECT_GT(scrolled, 0);

    // The wheel over the box scrolls up; over the view beside it, it zooms.
    const ChainPanel::Box& box = panel->drawnBox();
    auto wheelAt = [this](int x, int y, int dy) {
        wheelView(x, y, dy);
        drawFrame();
    };
    const float distance = window->site.camera().distance;
    wheelAt(box.left + 20, window->viewHeight() - box.top + 40, -1);
    EXPECT_EQ(panel->drawnLayout().scrolled, scrolled - ChainPanel::WheelLines);
    EXPECT_EQ(window->site.camera().distance, distance);
    wheelAt(box.right + 20, window->viewHeight() - box.top + 40, -1);
    EXPECT_EQ(panel->drawnLayout().scrolled, scrolled - ChainPanel::WheelLines);
    EXPECT_NE(window->site.camera().distance, distance);
}
