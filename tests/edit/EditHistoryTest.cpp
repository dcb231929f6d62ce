// Undo and redo of every change to the site.

#include "edit/EditHistory.h"

#include "app/MoundryWindow.h"
#include "controls/ControlKeys.h"
#include "controls/ValueEntry.h"
#include "machines/Machine.h"
#include "support/ProbeMachine.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Valuator.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

class EditHistoryTest : public UnshownSiteTest {
protected:
    EditHistory& history() { return window->services.get<SiteEditor>().history; }

    // The bound sliders show the chosen machine's parameters.
    void expectSlidersShowTheChosenMachine() {
        const Machine* machine = window->site.chosen();
        if (!machine) return;
        for (std::size_t i = 0; i < machine->parameters.size(); ++i)
            EXPECT_EQ(window->sliders[i]->value(), double(machine->parameters[i])) << i;
    }

    // Sends the mouse to the window as the toolkit does: a press goes to the
    // window, a drag and a release to the widget that took the press.
    void mouse(int event, Fl_Widget* at, double fraction) {
        Fl::e_x = at->x() + int(fraction * at->w());
        Fl::e_y = at->y() + at->h() / 2;
        Fl::e_x_root = window->x() + Fl::e_x;
        Fl::e_y_root = window->y() + Fl::e_y;
        Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
        Fl::e_state = event == FL_RELEASE ? 0 : FL_BUTTON1;
        Fl::handle(event, window);
    }
    void drag(Fl_Valuator* slider, std::initializer_list<double> fractions) {
        mouse(FL_PUSH, slider, *fractions.begin());
        for (double f : fractions) mouse(FL_DRAG, slider, f);
        mouse(FL_RELEASE, slider, *(fractions.end() - 1));
    }
};

}  // namespace

// Seeded random runs of every undoable action, with undos and redos between
// them and the selection changing: undoing every step gives back the start
// bit for bit (rocks in order), redoing them all gives back the end, and the
// sliders always show the chosen machine.
TEST_F(EditHistoryTest, UndoingEverythingGivesTheStartAndRedoingEverythingTheEnd) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        freshSite();
        std::mt19937 random(seed);
        auto below = [&](int n) { return int(random() % unsigned(n)); };
        const SiteSnapshot start = snapshot();
        for (int action = 0; action < 120; ++action) {
            if (!window->site.chosen() || below(8) == 0) chooseListLine(*window, 1 + below(4));
            Machine* machine = window->site.chosen();
            const int slider = below(int(machine->parameters.size()));
            Fl_Valuator* s = window->sliders[std::size_t(slider)];
            const auto& range = machine->parameterRanges[std::size_t(slider)];
            const double anywhere = range.first + (range.second - range.first) *
                                                      std::uniform_real_distribution<>()(random);
            const int what = below(11);
            switch (what) {
            case 0: drag(s, {0.4, 0.6, 0.9}); break;
            case 1:
                Fl::focus(s);
                press(below(2) ? FL_Left : FL_Page_Up);
                break;
            case 2:
                Fl::focus(s);
                press(FL_Enter, 0, "\r");
                // Now and then a value a little out of range, which is refused.
                window->valueEntry->input->value(
                    std::to_string(below(5) ? anywhere : range.second + 0.5).c_str());
                if (!window->valueEntry->submit()) window->valueEntry->hide();
                break;
            case 3: press('a', 0, "a"); break;
            case 4: press(FL_Delete); break;
            case 5: press('h', 0, "h"); break;
            case 6: press('h', FL_SHIFT, "H"); break;
            case 7: press('z', FL_CTRL, "\x1a"); break;
            case 8: press('y', FL_CTRL, "\x19"); break;
            default: press('a', 0, "a"); break;
            }
            Fl::focus(nullptr);
        }
        const SiteSnapshot end = snapshot();
        const std::size_t steps = history().undoCount();
        ASSERT_LT(steps, EditHistory::DefaultLimit);
        for (std::size_t i = 0; i < steps; ++i) {
            ASSERT_TRUE(press('z', FL_CTRL, "\x1a"));
            expectSlidersShowTheChosenMachine();
        }
        EXPECT_FALSE(history().undo());
        EXPECT_TRUE(sameBits(snapshot(), start));
        for (std::size_t i = 0; i < steps; ++i) press('z', FL_CTRL | FL_SHIFT, "\x1a");
        EXPECT_TRUE(sameBits(snapshot(), end));
        expectSlidersShowTheChosenMachine();
    }
}

// One mouse drag from press to release is one step, and so is a run of key
// presses on one slider; a new press, another slider or another change
// begins the next step. Choosing a machine or a viewpoint is not a step.
TEST_F(EditHistoryTest, AGestureIsOneStep) {
    chooseListLine(*window, 2);
    Fl_Valuator* orientation = window->sliders[2];
    Fl_Valuator* spin = window->sliders[3];

    drag(orientation, {0.3, 0.5, 0.7, 0.9});
    EXPECT_EQ(history().undoCount(), 1u) << "one drag";
    drag(orientation, {0.6, 0.4});
    EXPECT_EQ(history().undoCount(), 2u) << "a second drag";
    const float afterDrags = window->site.machines()[1]->parameters[2];

    Fl::focus(orientation);
    for (int key : {FL_Left, FL_Left, FL_Page_Up, FL_Home, FL_Right}) press(key);
    EXPECT_EQ(history().undoCount(), 3u) << "one run of keys";
    Fl::focus(spin);
    press(FL_Right);
    press(FL_Right);
    EXPECT_EQ(history().undoCount(), 4u) << "a run on another slider";
    press('a', 0, "a");
    press(FL_Right);
    EXPECT_EQ(history().undoCount(), 6u) << "a rock between two runs";
    Fl::focus(nullptr);

    press('d', 0, "d");
    chooseListLine(*window, 3);
    EXPECT_EQ(history().undoCount(), 6u) << "viewpoint and selection are not steps";

    window->services.get<SiteEditor>().undo();
    window->services.get<SiteEditor>().undo();
    EXPECT_EQ(window->site.chosen(), window->site.machines()[2]) << "undo keeps the selection";
    EXPECT_EQ(window->site.machines()[1]->parameters[3], 2) << "the run before the rock stays";
    window->services.get<SiteEditor>().undo();
    EXPECT_EQ(window->site.machines()[1]->parameters[3], 0) << "the whole run taken back";
    EXPECT_EQ(window->site.machines()[1]->parameters[2], 1) << "Home, then Right";
    window->services.get<SiteEditor>().undo();
    EXPECT_EQ(window->site.machines()[1]->parameters[2], afterDrags) << "the key run taken back";
}

TEST_F(EditHistoryTest, ClearRocksUndoneBringsEveryRockBackInOrderAndANewChangeDropsRedo) {
    chooseListLine(*window, 2);
    for (int i = 0; i < 3; ++i) {
        window->sliders[0]->value(10 * i);
        window->sliders[0]->do_callback();
        press('a', 0, "a");
    }
    const SiteSnapshot withRocks = snapshot();
    press(FL_Delete);
    EXPECT_TRUE(window->site.rocks().empty());
    press(FL_Delete);
    const std::size_t steps = history().undoCount();
    press('z', FL_CTRL, "\x1a");
    EXPECT_TRUE(sameBits(snapshot(), withRocks)) << "an empty clear is no step";

    press('z', FL_CTRL, "\x1a");
    EXPECT_EQ(history().redoCount(), 2u);
    press('a', 0, "a");
    EXPECT_EQ(history().redoCount(), 0u);
    EXPECT_FALSE(history().redo());
    EXPECT_EQ(history().undoCount(), steps - 1);
}
