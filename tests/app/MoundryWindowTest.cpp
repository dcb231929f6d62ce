/*
 * Plays the user on a MoundryWindow that is really shown, without sending it clicks: a test sets a
 * widget's value, runs the widget's callback and then looks at the window's site, its widgets and
 * its pending redraws. Setting a value in FLTK runs no callback by itself, so the two steps stay
 * separate and some tests use only one of them. What the window prints is caught through a pipe,
 * and what the panel shows is read back from the screen as pixels. The machines are locals of each
 * test with known parameters, so the expected numbers can be written out.
 */
#include "app/MoundryWindow.h"

#include "app/SiteDisplay.h"
#include "machines/ExampleMachine.h"
#include "support/ProbeMachine.h"
#include "support/ShownWindows.h"
#include "support/WindowSizeLimits.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Valuator.H>
#include <FL/fl_draw.H>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Adds the user's gestures and the ways of observing their effect to the base fixture, which
// supplies the window.
class MoundryWindowTest : public ShownSiteWindowTest {
protected:
    // Runs `action` and reports whether it asked the site view to redraw.
    bool redraws(const std::function<void()>& action) {
        // Damage left from before would be taken for the action's own. The action must not draw
        // either, because drawing clears the flags that are read after it.
        window->view->clear_damage();
        action();
        // Only the FL_DAMAGE_CHILD bit counts; a request that set other bits alone would be
        // reported as no redraw.
        return (window->view->damage() & FL_DAMAGE_CHILD) != 0;
    }

    // Found by its place as the panel's last child, and cast without a check. A control added to
    // the panel after it would be returned instead; the layout test notices that by the label and
    // position.
    Fl_Button* resetButton() {
        return static_cast<Fl_Button*>(window->panel->child(window->panel->children() - 1));
    }

    // Picks a line in the machine list as a click would, 0 clearing the selection.
    void chooseLine(int line) {
        // The browser numbers its lines from 1, which leaves 0 free to mean no line.
        if (line)
            window->machineList->select(line);
        else
            window->machineList->deselect();
        // Run by hand, since selecting a line from code does not call it. The selection has to be
        // changed first because the callback acts on what is selected now.
        window->machineList->do_callback();
    }

    // The value goes in before the callback runs, because the callback copies the sliders' values
    // into the machine.
    void moveSlider(int i, double value) {
        window->sliders[i]->value(value);
        window->sliders[i]->do_callback();
    }

    // The control panel as it stands on screen, once every pending redraw is done.
    std::vector<uchar> panelPixels() {
        // Draws what is damaged at once; without it the pixels read below could still be those
        // from before the change.
        Fl::flush();
        window->make_current();
        // The rectangle is the panel's, at x 630 and 170 x 590 pixels. Given no buffer, FLTK
        // allocates one of 170 * 590 * 3 = 300900 bytes, three to a pixel, which the caller must
        // release with delete[].
        uchar* pixels = fl_read_image(nullptr, 630, 0, 170, 590);
        std::vector<uchar> copy(pixels, pixels + 170 * 590 * 3);
        delete[] pixels;
        return copy;
    }
};

// Catches what the program writes to standard output through a pipe, the way
// a console or a script reading the program would. Reads only what has
// already reached the pipe: a line still sitting in the program's buffer is
// not seen.
class StdoutPipe {
public:
    // Puts the pipe in the place of standard output for as long as the object lives.
    StdoutPipe() {
        // Text buffered earlier belongs to the real output; left in the buffer, it would come out
        // of the pipe later and be taken for the window's.
        std::fflush(stdout);
        if (pipe(ends) != 0) ADD_FAILURE() << "no pipe";
        // Only the reading end is made non-blocking, so that available() comes back from an empty
        // pipe instead of waiting for text.
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
        // This copy is the one way back to the real output once the next line has replaced it.
        saved = dup(STDOUT_FILENO);
        dup2(ends[1], STDOUT_FILENO);
    }
    ~StdoutPipe() {
        // What is still buffered goes into the pipe and is dropped with it. Flushed after the dup2
        // below, it would appear on the real output; flushed after the reading end is closed, it
        // would raise SIGPIPE.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        close(ends[0]);
        close(ends[1]);
    }
    // Takes the text out of the pipe, so a second call returns only what came since. The loop ends
    // when read() finds the pipe empty and returns -1. Nothing reads while the window writes, so
    // the text has to fit into the pipe's buffer.
    std::string available() {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(ends[0], buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(n));
        return text;
    }

private:
    // The reading end comes first, the writing end second, in the order pipe() fills them.
    int ends[2] = {-1, -1};
    int saved = -1;
};

// A widget and where it should be. The name serves only the failure messages; a null label means
// that the widget must have none.
struct Layout {
    const char* name;
    Fl_Widget* widget;
    int x, y, w, h;
    const char* label;
};

void expectLayout(const Layout& l) {
    // Returns from this function alone, so a missing widget is reported and the caller goes on to
    // the next one.
    ASSERT_NE(l.widget, nullptr) << l.name;
    EXPECT_EQ(l.widget->x(), l.x) << l.name;
    EXPECT_EQ(l.widget->y(), l.y) << l.name;
    EXPECT_EQ(l.widget->w(), l.w) << l.name;
    EXPECT_EQ(l.widget->h(), l.h) << l.name;
    if (l.label)
        EXPECT_STREQ(l.widget->label(), l.label) << l.name;
    else
        EXPECT_EQ(l.widget->label(), nullptr) << l.name;
}

}  // namespace

TEST_F(MoundryWindowTest, ConstructorLaysOutTheViewAndThePanel) {
    // Positions are relative to the window, except the window's own, which is on the screen. The
    // parts meet without a gap: the view runs from 5 to 5 + 625 = 630, where the panel starts, and
    // 630 + 170 is the window's width of 800.
    const std::vector<Layout> layout = {
        {"window", window, 50, 50, 800, 600, "Moundry"},
        {"panel", window->panel, 630, 0, 170, 590, nullptr},
        {"machine list", window->machineList, 635, 5, 160, 105, "select machine"},
        {"world", window->worldButton, 635, 132, 50, 20, "world"},
        {"machine", window->machineButton, 685, 132, 60, 20, "machine"},
        {"driver", window->driverButton, 745, 132, 50, 20, "driver"},
        {"reset", resetButton(), 635, 152, 50, 18, "reset"},
        {"add rock", window->addRockButton, 635, 170, 75, 20, "Add Rock"},
        {"clear rocks", window->clearRocksButton, 715, 170, 80, 20, "Clear Rocks"},
        {"view", window->view, 5, 5, 625, 590, nullptr},
    };
    for (const Layout& l : layout) expectLayout(l);
    ASSERT_EQ(window->sliders.size(), 10u);
    // The sliders stand 40 pixels apart, twice their height, which leaves room for the labels
    // below them. The last one is at 200 + 40 * 9 = 560 and ends at 580, inside the panel's 590.
    for (int i = 0; i < 10; ++i)
        expectLayout({"slider", window->sliders[i], 635, 200 + 40 * i, 160, 20, "unused"});

    // The panel holds every control, in the order they were made; the
    // window holds the panel and the view.
    ASSERT_EQ(window->children(), 2);
    EXPECT_EQ(window->child(0), window->panel);
    EXPECT_EQ(window->child(1), window->view);
    EXPECT_EQ(window->view->window, window);
    std::vector<Fl_Widget*> controls = {window->machineList, window->addRockButton,
                                        window->clearRocksButton};
    controls.insert(controls.end(), window->sliders.begin(), window->sliders.end());
    controls.insert(controls.end(),
                    {window->worldButton, window->machineButton, window->driverButton});
    // The one child more is the reset button, which comes last; resetButton() relies on that.
    ASSERT_EQ(window->panel->children(), int(controls.size()) + 1);
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(window->panel->child(int(i)), controls[i]) << i;
    // An FLTK group passes a change of its size on to its resizable child, here the list.
    EXPECT_EQ(window->panel->resizable(), window->machineList);
}

TEST_F(MoundryWindowTest, ControlsStartWithTheirTypesColoursAndCallbacks) {
    EXPECT_EQ(window->machineList->type(), FL_HOLD_BROWSER);
    EXPECT_EQ(window->machineList->size(), 0);
    EXPECT_EQ(window->machineList->value(), 0);
    // Comparing the function pointers shows what a click would run without running it.
    EXPECT_EQ(window->machineList->callback(), machineChosenCallback);
    EXPECT_EQ(window->addRockButton->callback(), addRockCallback);
    EXPECT_EQ(window->clearRocksButton->callback(), clearRocksCallback);
    EXPECT_EQ(resetButton()->callback(), resetCallback);
    EXPECT_EQ(resetButton()->type(), FL_NORMAL_BUTTON);

    struct Viewpoint {
        Fl_Button* button;
        int pressed;
    };
    for (const Viewpoint& v :
         {Viewpoint{window->worldButton, 1}, Viewpoint{window->machineButton, 0},
          Viewpoint{window->driverButton, 0}}) {
        // The radio type is what makes FLTK release the other buttons of the group when one is
        // pressed.
        EXPECT_EQ(v.button->type(), FL_RADIO_BUTTON) << v.button->label();
        EXPECT_EQ(v.button->selection_color(), FL_YELLOW) << v.button->label();
        EXPECT_EQ(v.button->value(), v.pressed) << v.button->label();
        EXPECT_EQ(v.button->callback(), viewModeCallback) << v.button->label();
    }

    for (Fl_Valuator* slider : window->sliders) {
        EXPECT_EQ(slider->type(), FL_HOR_SLIDER);
        // With no machine bound the sliders hold these stand-by bounds and are inactive; choosing
        // a machine replaces the bounds with its own.
        EXPECT_EQ(slider->minimum(), -100.0);
        EXPECT_EQ(slider->maximum(), 100.0);
        EXPECT_EQ(slider->step(), 1.0);
        EXPECT_EQ(slider->value(), 0.0);
        EXPECT_FALSE(slider->active());
        EXPECT_EQ(slider->callback(), sliderCallback);
    }
    // Every callback is handed the window itself.
    for (Fl_Widget* widget :
         {static_cast<Fl_Widget*>(window->machineList), static_cast<Fl_Widget*>(resetButton()),
          static_cast<Fl_Widget*>(window->sliders[9]),
          static_cast<Fl_Widget*>(window->driverButton)})
        EXPECT_EQ(widget->user_data(), window);

    EXPECT_EQ(window->site.chosen(), nullptr);
    EXPECT_TRUE(window->site.machines().empty());
    EXPECT_TRUE(window->site.rocks().empty());
}

// Without a resizable child FLTK gives the window manager the same smallest and largest size, so
// the user cannot stretch the window.
TEST_F(MoundryWindowTest, WindowKeepsItsSize) {
    EXPECT_EQ(window->resizable(), nullptr);
    const WindowSizeLimits limits = windowSizeLimits(window);
    // The four numbers mean nothing unless limits were really set, so the test stops here without
    // them.
    ASSERT_TRUE(limits.known);
    EXPECT_EQ(limits.minWidth, 800);
    EXPECT_EQ(limits.maxWidth, 800);
    EXPECT_EQ(limits.minHeight, 600);
    EXPECT_EQ(limits.maxHeight, 600);
}

TEST_F(MoundryWindowTest, ViewpointButtonsKeepExactlyOnePressed) {
    // World is pressed from the start and therefore comes last, so that each step moves the press
    // to another button. setonly() releases the buttons of the same parent, so this holds only as
    // long as the three share one group.
    for (Fl_Button* pressed : {window->machineButton, window->driverButton, window->worldButton}) {
        pressed->setonly();
        for (Fl_Button* button : {window->worldButton, window->machineButton, window->driverButton})
            EXPECT_EQ(button->value(), button == pressed ? 1 : 0);
    }
}

TEST_F(MoundryWindowTest, AddMachineListsItInOrderAndSelectsNothing) {
    ExampleMachine cube("cube", 1, 2, 3, 4);
    ProbeMachine probe("probe", 5);
    // Adding chooses nothing, so the picture stays as it is; a redraw asked for by either of the
    // two calls would fail this.
    EXPECT_FALSE(redraws([&] {
        window->addMachine(&cube);
        window->addMachine(&probe);
    }));
    EXPECT_EQ(window->site.machines(), (std::vector<Machine*>{&cube, &probe}));
    ASSERT_EQ(window->machineList->size(), 2);
    EXPECT_STREQ(window->machineList->text(1), "cube");
    EXPECT_STREQ(window->machineList->text(2), "probe");
    EXPECT_EQ(window->machineList->data(1), &cube);
    EXPECT_EQ(window->machineList->data(2), &probe);
    EXPECT_EQ(cube.owner, window);
    EXPECT_EQ(probe.owner, window);
    EXPECT_EQ(window->machineList->value(), 0);
    EXPECT_EQ(window->site.chosen(), nullptr);
    for (Fl_Valuator* slider : window->sliders) EXPECT_FALSE(slider->active());
}

TEST_F(MoundryWindowTest, SelectingBindsAsManySlidersAsTheMachineHasParameters) {
    ExampleMachine cube("cube", 12, -34, 56, 7);
    ProbeMachine big("big", 12);
    struct Case {
        Machine* machine;
        int bound;
    };
    // The sliders bound are the smaller of ten and the machine's parameters: 4 for the cube, 10 of
    // 12 for the big one. Going back to the cube shows that sliders 4 to 9 are given up again and
    // do not keep the big machine's labels.
    for (const Case& c : {Case{&cube, 4}, Case{&big, 10}, Case{&cube, 4}}) {
        EXPECT_TRUE(redraws([&] { window->selectMachine(c.machine); }));
        EXPECT_EQ(window->site.chosen(), c.machine);
        for (int i = 0; i < 10; ++i) {
            Fl_Valuator* slider = window->sliders[i];
            if (i < c.bound) {
                EXPECT_TRUE(slider->active()) << c.machine->name << " slider " << i;
                // The label is the machine's own text, not a copy.
                EXPECT_EQ(slider->label(), c.machine->parameterNames[i].c_str())
                    << c.machine->name << " " << i;
                EXPECT_EQ(slider->minimum(), c.machine->parameterRanges[i].first)
                    << c.machine->name << " " << i;
                EXPECT_EQ(slider->maximum(), c.machine->parameterRanges[i].second)
                    << c.machine->name << " " << i;
                EXPECT_EQ(slider->value(), c.machine->parameters[i]) << c.machine->name << " " << i;
            } else {
                EXPECT_FALSE(slider->active()) << c.machine->name << " slider " << i;
                EXPECT_STREQ(slider->label(), "unused") << c.machine->name << " slider " << i;
            }
            EXPECT_EQ(slider->step(), 1.0) << "whole units";
        }
    }
    // The loop compares the sliders with the machine's own tables; these lines pin a few of the
    // numbers themselves.
    EXPECT_STREQ(window->sliders[3]->label(), "size");
    EXPECT_EQ(window->sliders[3]->minimum(), 1);
    EXPECT_EQ(window->sliders[3]->maximum(), 20);
    EXPECT_EQ(window->sliders[2]->maximum(), 360);
}

TEST_F(MoundryWindowTest, MovingOneSliderWritesEveryBoundSliderBackAsFloat) {
    ProbeMachine big("big", 12);
    // Lies between two whole steps, so it would come back changed if the write-back rounded to the
    // sliders' step of 1.
    big.parameters[1] = 0.5f;
    window->selectMachine(&big);
    window->sliders[2]->value(200);  // moved without its callback
    window->sliders[5]->value(0.1);
    EXPECT_TRUE(redraws([&] { moveSlider(7, 42); }));

    EXPECT_EQ(big.parameters[1], 0.5f) << "an untouched start value comes back unchanged";
    EXPECT_EQ(big.parameters[2], 200.0f) << "a slider other than the one moved is copied too";
    // The slider holds 0.1 as a double, which is not the same number as 0.1f; the comparison holds
    // only after the conversion.
    EXPECT_EQ(big.parameters[5], 0.1f) << "converted to a 32-bit float";
    EXPECT_EQ(big.parameters[7], 42.0f);
    for (int i : {0, 3, 4, 6, 8, 9})
        EXPECT_EQ(big.parameters[i], float(window->sliders[i]->value())) << i;
    // The last slider has index 9, so parameters 10 and 11 have none to be written from.
    EXPECT_EQ(big.parameters[10], 10.5f) << "parameters beyond the ten sliders are left alone";
    EXPECT_EQ(big.parameters[11], 11.5f);
}

TEST_F(MoundryWindowTest, SliderOfAShortMachineWritesOnlyItsOwnParameters) {
    ExampleMachine cube("cube", 12, -34, 56, 7);
    window->selectMachine(&cube);
    moveSlider(3, 19);
    // Six more sliders stand beside the four bound ones. Comparing the whole vector catches a
    // value written for one of those as well as a changed neighbour.
    EXPECT_EQ(cube.parameters, (std::vector<float>{12, -34, 56, 19}));
}

TEST_F(MoundryWindowTest, SliderWithNoMachineChangesNothing) {
    // An inactive slider cannot be dragged, but do_callback() runs all the same and so reaches the
    // case of no chosen machine.
    EXPECT_FALSE(redraws([&] { moveSlider(0, 30); }));
    EXPECT_EQ(window->site.chosen(), nullptr);
}

TEST_F(MoundryWindowTest, ChoosingALinePrintsItAtOnceAndBindsTheMachine) {
    ExampleMachine cube("cube", 1, 2, 3, 4);
    ProbeMachine probe("Excavator", 7);
    window->addMachine(&cube);
    window->addMachine(&probe);
    std::string printed;
    {
        // The block ends the redirection before the checks below, so that a failure message goes
        // to the real output and not into the pipe.
        StdoutPipe out;
        chooseLine(2);
        printed = out.available();  // the line must be there before anything else happens
    }
    EXPECT_EQ(printed, "Selected Machine 2 'Excavator'\n");
    EXPECT_EQ(window->site.chosen(), &probe);
    // Seven parameters take sliders 0 to 6, so 6 is the last active one and 7 the first idle one.
    EXPECT_TRUE(window->sliders[6]->active());
    EXPECT_FALSE(window->sliders[7]->active());

    {
        StdoutPipe out;
        chooseLine(1);
        printed = out.available();
    }
    EXPECT_EQ(printed, "Selected Machine 1 'cube'\n");
    EXPECT_EQ(window->site.chosen(), &cube);
}

TEST_F(MoundryWindowTest, ClearedSelectionUnbindsTheSlidersButKeepsTheirLabelsAndValues) {
    ProbeMachine probe("probe", 5);
    // With a tool the machine could drop a rock, so the missing rock at the end of the test can
    // only come from the cleared choice.
    probe.hasTool = true;
    window->addMachine(&probe);
    chooseLine(1);
    std::string printed;
    bool redrew = false;
    {
        StdoutPipe out;
        redrew = redraws([&] { chooseLine(0); });
        printed = out.available();
    }
    EXPECT_EQ(printed, "") << "nothing is printed";
    EXPECT_TRUE(redrew);
    EXPECT_EQ(window->site.chosen(), nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(window->sliders[i]->active()) << i;
    EXPECT_STREQ(window->sliders[0]->label(), "X");
    EXPECT_STREQ(window->sliders[4]->label(), "joint 4");
    // Five parameters use sliders 0 to 4. This one was unused while the machine was chosen and
    // still says so.
    EXPECT_STREQ(window->sliders[5]->label(), "unused");
    EXPECT_EQ(window->sliders[4]->value(), 4.5);
    EXPECT_EQ(window->sliders[4]->minimum(), -40);

    window->addRockButton->do_callback();
    EXPECT_TRUE(window->site.rocks().empty()) << "no machine, no rock";
}

TEST_F(MoundryWindowTest, AddRockDropsARockAtTheToolAndClearRocksRemovesThemAll) {
    ProbeMachine loader("loader", 4);
    loader.hasTool = true;
    loader.tool[0] = 1.5f;
    loader.tool[1] = 2.5f;
    loader.tool[2] = -3.5f;
    window->addMachine(&loader);
    window->selectMachine(&loader);

    EXPECT_TRUE(redraws([&] { window->addRockButton->do_callback(); }));
    loader.tool[1] = 40;  // a tool held high: the rock hangs where it is dropped
    window->addRockButton->do_callback();
    // Each rock keeps the place the tool had when the button was pressed: the first stays at 2.5
    // although the tool has moved to 40 since.
    ASSERT_EQ(window->site.rocks().size(), 2u);
    EXPECT_EQ(window->site.rocks()[0].x, 1.5f);
    EXPECT_EQ(window->site.rocks()[0].y, 2.5f);
    EXPECT_EQ(window->site.rocks()[0].z, -3.5f);
    EXPECT_EQ(window->site.rocks()[1].y, 40);

    // Clearing works on the site's rocks and needs no chosen machine, unlike adding one.
    window->selectMachine(nullptr);
    EXPECT_TRUE(redraws([&] { window->clearRocksButton->do_callback(); }));
    EXPECT_TRUE(window->site.rocks().empty());
    EXPECT_TRUE(redraws([&] { window->clearRocksButton->do_callback(); }))
        << "redraws even when already empty";
}

TEST_F(MoundryWindowTest, AddRockDoesNothingWithoutAMachineOrWithAMachineWithoutATool) {
    ExampleMachine cube("cube", 1, 2, 3, 4);
    window->addMachine(&cube);
    // The cube is listed but not chosen, which is the first reason to do nothing; once it is
    // chosen, its lack of a tool is the second.
    EXPECT_FALSE(redraws([&] { window->addRockButton->do_callback(); }));
    window->selectMachine(&cube);
    EXPECT_FALSE(redraws([&] { window->addRockButton->do_callback(); }));
    EXPECT_TRUE(window->site.rocks().empty());
}

TEST_F(MoundryWindowTest, ViewpointButtonsAskForARedraw) {
    for (Fl_Button* button : {window->machineButton, window->driverButton, window->worldButton}) {
        // Pressed outside redraws(), so that only the callback's own request is counted.
        button->setonly();
        EXPECT_TRUE(redraws([&] { button->do_callback(); })) << button->label();
    }
}

// The site tells of a machine chosen (once per new choice, not when the
// sliders are bound anew) and of a viewpoint chosen, neither as an edit;
// the viewpoint it gives is the pressed button's.
TEST_F(MoundryWindowTest, TheSiteTellsOfAChoiceAndAViewpointButNotAsEdits) {
    ExampleMachine cube("cube", 1, 2, 3, 4);
    window->addMachine(&cube);
    std::vector<unsigned> told;
    int edits = 0;
    // Connected after addMachine(), so the report of the added machine is not in the list.
    window->site.changed.connect([&](SiteChange change) { told.push_back(change.parts); });
    window->site.whenEdited([&] { ++edits; });

    chooseLine(1);
    // Binds the sliders to the same machine again, which must add no second Chosen to the list.
    window->showSelection();
    window->driverButton->setonly();
    window->driverButton->do_callback();
    EXPECT_EQ(window->site.viewpoint(), SiteState::Driver);
    // Going from a machine to none is a new choice too, and gives the last entry of the expected
    // list.
    chooseLine(0);
    EXPECT_EQ(told, (std::vector<unsigned>{SiteChange::Chosen, SiteChange::Viewpoint,
                                           SiteChange::Chosen}));
    EXPECT_EQ(edits, 0);
}

TEST_F(MoundryWindowTest, ResetReturnsTheWorldCameraToItsStartPoseWhateverTheViewpoint) {
    OrbitCamera& camera = window->site.camera();
    // Rotation, distance and pan are all moved away from the start pose, so a reset that forgot
    // one of them would show.
    camera.rotation = Quaternion(0, 0, 1, 0);
    camera.distance = 17;
    camera.panX = 9;
    window->machineButton->setonly();
    EXPECT_TRUE(redraws([&] { resetButton()->do_callback(); }));
    EXPECT_NEAR(camera.rotation.x, 0.2f, 1e-6f);
    EXPECT_NEAR(camera.rotation.y, 0.4f, 1e-6f);
    EXPECT_NEAR(camera.rotation.z, 0, 1e-6f);
    // The start rotation has unit length: 0.2 and 0.4 squared make 0.04 + 0.16, which leaves 0.8
    // for w, and its root is 0.8944272.
    EXPECT_NEAR(camera.rotation.w, 0.8944272f, 1e-6f);
    EXPECT_EQ(camera.distance, 250);
    EXPECT_EQ(camera.panX, 0);
    EXPECT_EQ(window->machineButton->value(), 1) << "the viewpoint stays as chosen";
}

// The sliders' labels stand below them, outside the widgets. Choosing a
// machine whose labels are shorter than the last one's must leave no letters
// of the old labels on screen: the panel as repainted after the change must
// equal the panel repainted from scratch.
TEST_F(MoundryWindowTest, ShorterLabelsLeaveNoLettersOfTheOldOnes) {
    ProbeMachine longLabels("long labels", 6);       // "joint 3" ... "joint 5"
    ExampleMachine shortLabels("cube", 1, 2, 3, 4);  // "size", then "unused"

    window->selectMachine(&longLabels);
    // Called for its drawing, not its result: the long labels have to be on the screen before the
    // change, or there would be nothing to leave behind.
    panelPixels();
    window->selectMachine(&shortLabels);
    const std::vector<uchar> afterChange = panelPixels();
    // Damages the whole window, so the next reading shows a panel painted without help from what
    // was there before.
    window->redraw();
    const std::vector<uchar> fromScratch = panelPixels();
    EXPECT_TRUE(afterChange == fromScratch);
}

// A slider rebound to a value it already shows, under other bounds, moves its
// knob: the panel after the change equals the panel repainted from scratch.
TEST_F(MoundryWindowTest, ReboundSliderDrawsItsKnobWhereItsNewBoundsPutTheValue) {
    ProbeMachine first("first", 4);  // joint 3: 3.5 within -30 to 30
    ProbeMachine second("second", 4);
    // The value is 3.5 for both machines, but the knob's place is not: 33.5 / 60, a little past
    // the middle, under the old bounds and 0.5 / 297, almost at the left end, under these. FLTK's
    // value() asks for no redraw when the number stays the same, so the change of bounds has to
    // bring one about.
    second.parameterRanges[3] = {3, 300};
    window->selectMachine(&first);
    panelPixels();
    window->selectMachine(&second);
    const std::vector<uchar> rebound = panelPixels();
    window->redraw();
    EXPECT_TRUE(rebound == panelPixels());
}

// The view's tooltip is one line that names F1, not the toolkit's own: it
// comes up only once the pointer has moved over the view and rested there
// RestSeconds. A pointer that lies over the view without moving (the window
// shown under it, a dialog closed over it) brings none, and a move takes
// the tip down. (Here, where no other test's windows come and go under the
// pointer.)
TEST_F(MoundryWindowTest, TheTipComesOnlyOnceThePointerHasMovedAndRested) {
    SiteDisplay* view = window->view;
    EXPECT_EQ(view->tooltip(), nullptr);
    EXPECT_NE(view->tip.text.find("F1"), std::string::npos) << view->tip.text;
    EXPECT_EQ(view->tip.text.find('\n'), std::string::npos) << view->tip.text;

    // Sets the position FLTK reports for the current event, in the view and on the screen, and
    // hands the event straight to the view, so the real pointer plays no part.
    auto pointer = [&](int event, int x, int y) {
        Fl::e_x = x;
        Fl::e_y = y;
        Fl::e_x_root = view->x_root() + x;
        Fl::e_y_root = view->y_root() + y;
        view->handle(event);
    };
    // The loop runs for this long, or until the tip is up.
    auto runFor = [&](double seconds) {
        // Waiting inside the toolkit's loop lets its timeouts run; a plain sleep would leave the
        // tip's timer unserved.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !view->tip.showing()) Fl::wait(0.02);
    };

    pointer(FL_ENTER, 100, 100);
    pointer(FL_MOVE, 100, 100);  // a move of the toolkit's own, the pointer put
    runFor(RestingTip::RestSeconds + 0.5);
    EXPECT_FALSE(view->tip.showing()) << "up with the pointer never moved";

    // The first event at a new position, so the rest is counted from here.
    pointer(FL_MOVE, 110, 100);
    runFor(RestingTip::RestSeconds - 0.3);
    EXPECT_FALSE(view->tip.showing()) << "up before the pointer rested long enough";
    // Five seconds are only the upper limit for a slow machine; the loop ends as soon as the tip
    // is up.
    runFor(5);
    EXPECT_TRUE(view->tip.showing());

    pointer(FL_MOVE, 120, 104);
    EXPECT_FALSE(view->tip.showing()) << "a move takes it down";
    pointer(FL_PUSH, 120, 104);
    pointer(FL_RELEASE, 120, 104);
    // No move follows the click, so waiting past the resting time must not bring the tip back.
    runFor(RestingTip::RestSeconds + 0.5);
    EXPECT_FALSE(view->tip.showing()) << "a click ends the rest";
    pointer(FL_LEAVE, 120, 104);
}
