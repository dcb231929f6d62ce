// The program's keys, sent through the toolkit's own event dispatch: a key
// reaches the focused widget first, and the window's keys only when that
// widget does not use it.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "controls/ControlKeys.h"
#include "controls/ValueEntry.h"
#include "machines/Machine.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Valuator.H>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Checks the keyboard through whole key presses and not through calls to the handlers. One test
// runs a table of cases, each a key, a focused widget and a check, through the same loop, so a new
// key needs only a new row. The other follows the typed value input through one session: opened
// with Enter, refused, accepted, undone, opened again and closed by a click outside. Both rely on
// the fixture's helpers, which move sliders as a finished drag would and put the focus on a known
// widget.
enum Focus { NoFocus, OrientationSlider, MachineList };

class ControlKeysTest : public ShownSiteTest {
protected:
    Machine* excavator() { return window->site.machines()[1]; }
    // Setting a slider's value in the toolkit does not run its callback, so the callback is called
    // by hand to carry the value on to the chosen machine. Ending the gesture closes the undo
    // step; without it a later change could join this one, and the undo checks would go back too
    // far.
    void moveSlider(int i, double value) {
        window->sliders[std::size_t(i)]->value(value);
        window->sliders[std::size_t(i)]->do_callback();
        window->services.get<SiteEditor>().history.endGesture();
    }
    // The orientation slider is number 2, the same index as the parameter the cases check.
    void focus(Focus where) {
        if (where == OrientationSlider) Fl::focus(window->sliders[2]);
        if (where == MachineList) Fl::focus(window->machineList);
        if (where == NoFocus) Fl::focus(nullptr);
    }
};

}  // namespace

// Each case starts from a fresh site with the excavator (line 2) chosen,
// sets up what it needs, gives the keyboard focus to one widget, presses one
// key and checks what the user would see.
TEST_F(ControlKeysTest, EachKeyDoesItsControlsActionWhereverTheFocusIs) {
    using Check = std::function<void()>;
    struct Case {
        const char* name;
        int key;
        // The modifier keys held, as the toolkit's FL_SHIFT and FL_CTRL bits; 0 for none.
        int state;
        // The text the press yields. With Ctrl a letter gives a control character, its place in
        // the alphabet: Ctrl+Z is 26, "\x1a", and Ctrl+H is 8, "\b".
        const char* text;
        Focus focus;
        // May be null, when the fresh site is all the case needs.
        Check setup;
        // Must be set: the loop calls it without a test.
        Check check;
    };
    const auto start = [&](int i) { return window->site.machines()[std::size_t(i)]->parameters; };
    // The lambdas look up the window and its machines when they run, not when the table is built,
    // so each sees its own case's site. The orientation starts at 180, hence Left gives 179 and
    // Page Up 190, while from 355 Page Up stops at 360 instead of 365.
    const std::vector<Case> cases = {
        {"3 chooses line 3", '3', 0, "3", NoFocus, nullptr,
         [&] {
             EXPECT_EQ(window->machineList->value(), 3);
             EXPECT_EQ(window->site.chosen(), window->site.machines()[2]);
         }},
        {"a focused slider passes digits on", '4', 0, "4", OrientationSlider, nullptr,
         [&] { EXPECT_EQ(window->site.chosen(), window->site.machines()[3]); }},
        {"a line the list lacks changes nothing", '9', 0, "9", NoFocus, nullptr,
         [&] { EXPECT_EQ(window->site.chosen(), excavator()); }},
        {"D the driver viewpoint", 'd', 0, "d", MachineList, nullptr,
         [&] {
             // Both buttons are checked, since choosing one viewpoint must also clear the other.
             EXPECT_EQ(window->driverButton->value(), 1);
             EXPECT_EQ(window->worldButton->value(), 0);
         }},
        {"M the machine viewpoint", 'm', 0, "m", OrientationSlider, nullptr,
         [&] { EXPECT_EQ(window->machineButton->value(), 1); }},
        {"W the world viewpoint", 'w', 0, "w", NoFocus, [&] { window->driverButton->setonly(); },
         [&] {
             // The setup put the driver button on first, so these values come from the key and not
             // from the start state.
             EXPECT_EQ(window->worldButton->value(), 1);
             EXPECT_EQ(window->driverButton->value(), 0);
         }},
        {"R resets the world camera", 'r', 0, "r", NoFocus,
         [&] { window->site.camera().distance = 17; },
         [&] { EXPECT_EQ(window->site.camera().distance, 250); }},
        {"A adds a rock", 'a', 0, "a", OrientationSlider, nullptr,
         [&] { EXPECT_EQ(window->site.rocks().size(), 1u); }},
        {"Delete clears the rocks", FL_Delete, 0, "", MachineList,
         [&] { window->addRockButton->do_callback(); },
         [&] { EXPECT_TRUE(window->site.rocks().empty()); }},
        {"H the chosen machine's start pose", 'h', 0, "h", NoFocus, [&] { moveSlider(4, 12.25); },
         [&] {
             EXPECT_EQ(excavator()->parameters, (std::vector<float>{70, 10, 180, 0, 45, 100, 50}));
             EXPECT_EQ(window->sliders[4]->value(), 45) << "shown on the slider";
         }},
        {"Shift+H the whole site's start", 'h', FL_SHIFT, "H", NoFocus,
         [&] {
             moveSlider(0, 3);
             window->addRockButton->do_callback();
             chooseListLine(*window, 3);
             moveSlider(3, 60);
         },
         [&] {
             // The excavator is no longer chosen here, so its return to 70 tells Shift+H from
             // plain H.
             EXPECT_EQ(start(1)[0], 70);
             EXPECT_EQ(start(2)[3], 0) << "the start value below the slider's range";
             EXPECT_TRUE(window->site.rocks().empty());
         }},
        {"Ctrl+H is not H", 'h', FL_CTRL, "\b", NoFocus, [&] { moveSlider(4, 12); },
         [&] { EXPECT_EQ(excavator()->parameters[4], 12); }},
        {"Ctrl+Z undoes", 'z', FL_CTRL, "\x1a", NoFocus,
         [&] { window->addRockButton->do_callback(); },
         [&] { EXPECT_TRUE(window->site.rocks().empty()); }},
        {"Ctrl+Shift+Z redoes", 'z', FL_CTRL | FL_SHIFT, "\x1a", OrientationSlider,
         [&] {
             window->addRockButton->do_callback();
             // Redo needs an undone step, so the rock is added and taken back before the key.
             window->services.get<SiteEditor>().undo();
         },
         [&] { EXPECT_EQ(window->site.rocks().size(), 1u); }},
        {"Ctrl+Y redoes", 'y', FL_CTRL, "\x19", MachineList,
         [&] {
             window->addRockButton->do_callback();
             window->services.get<SiteEditor>().undo();
         },
         [&] { EXPECT_EQ(window->site.rocks().size(), 1u); }},
        {"F1 shows the help", FL_F + 1, 0, "", OrientationSlider, nullptr,
         [&] { EXPECT_TRUE(window->services.get<HelpPanel>().visible); }},
        {"? shows the help", '/', FL_SHIFT, "?", MachineList, nullptr,
         [&] { EXPECT_TRUE(window->services.get<HelpPanel>().visible); }},
        {"F1 hides the help", FL_F + 1, 0, "", NoFocus,
         [&] { window->services.get<HelpPanel>().visible = true; },
         [&] { EXPECT_FALSE(window->services.get<HelpPanel>().visible); }},
        {"Escape hides the help, the window stays", FL_Escape, 0, "\x1b", NoFocus,
         [&] { window->services.get<HelpPanel>().visible = true; },
         [&] {
             EXPECT_FALSE(window->services.get<HelpPanel>().visible);
             EXPECT_TRUE(window->shown());
         }},
        {"Escape closes the window as before", FL_Escape, 0, "\x1b", NoFocus, nullptr,
         [&] { EXPECT_FALSE(window->shown()); }},
        {"a focused slider keeps Left", FL_Left, 0, "", OrientationSlider, nullptr,
         [&] { EXPECT_EQ(excavator()->parameters[2], 179); }},
        {"a focused list keeps Down", FL_Down, 0, "", MachineList, nullptr,
         [&] { EXPECT_EQ(window->machineList->value(), 3); }},
        {"Home on a focused slider", FL_Home, 0, "", OrientationSlider, nullptr,
         [&] { EXPECT_EQ(excavator()->parameters[2], 0); }},
        {"End on a focused slider", FL_End, 0, "", OrientationSlider, nullptr,
         [&] { EXPECT_EQ(excavator()->parameters[2], 360); }},
        {"Page Up on a focused slider", FL_Page_Up, 0, "", OrientationSlider, nullptr,
         [&] { EXPECT_EQ(excavator()->parameters[2], 190); }},
        {"Page Down on a focused slider", FL_Page_Down, 0, "", OrientationSlider, nullptr,
         [&] { EXPECT_EQ(excavator()->parameters[2], 170); }},
        {"Page Up stops at the end", FL_Page_Up, 0, "", OrientationSlider,
         [&] { moveSlider(2, 355); }, [&] { EXPECT_EQ(excavator()->parameters[2], 360); }},
        {"Home with no slider focused does nothing", FL_Home, 0, "", NoFocus, nullptr,
         [&] { EXPECT_EQ(excavator()->parameters[2], 180); }},
        {"Enter on a focused slider opens the value input", FL_Enter, 0, "\r", OrientationSlider,
         nullptr,
         [&] {
             // A failed ASSERT leaves only this lambda, which is enough to keep the null entry
             // from being used below.
             ASSERT_NE(window->valueEntry, nullptr);
             EXPECT_TRUE(window->valueEntry->shown());
             EXPECT_STREQ(window->valueEntry->input->value(), "180");
         }},
        {"Enter elsewhere opens nothing", FL_Enter, 0, "\r", NoFocus, nullptr,
         [&] { EXPECT_EQ(window->valueEntry, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what earlier cases did, a closed window included.
        freshSite();
        chooseListLine(*window, 2);
        if (c.setup) c.setup();
        // Comes after the setup, whose callbacks and list choice might otherwise decide where the
        // focus ends up.
        focus(c.focus);
        press(c.key, c.state, c.text);
        c.check();
        Fl::focus(nullptr);
    }
}

// Through the input the crane's half-unit extension can be typed back after a
// drag, and a bad value changes nothing and says why.
TEST_F(ControlKeysTest, TypedValueReachesTheMachineUnroundedAndABadOneChangesNothing) {
    chooseListLine(*window, 4);
    Machine* crane = window->site.machines()[3];
    // Leaves 3 as a finished undo step, the value that the undo further down must return to.
    moveSlider(5, 3);
    Fl::focus(window->sliders[5]);
    press(FL_Enter, 0, "\r");
    ASSERT_NE(window->valueEntry, nullptr);
    // The same entry object is expected to serve again when Enter is pressed on another slider
    // below.
    ValueEntry& entry = *window->valueEntry;
    // Inside the main window, over the panel, its heading and hint within
    // the window's edges.
    EXPECT_EQ(entry.parent(), window);
    EXPECT_GE(entry.x(), window->panel->x());
    EXPECT_LE(entry.x() + entry.w(), window->w());
    EXPECT_LE(entry.y() + entry.h(), window->h());
    EXPECT_STREQ(entry.heading->label(), "Extention 1: 0 to 10");

    entry.input->value("eleven");
    // A refused value leaves the entry open with its message, and the parameter stays at 3.
    EXPECT_FALSE(entry.submit());
    EXPECT_TRUE(entry.shown());
    EXPECT_NE(std::string(entry.message->label()).find("Not a number"), std::string::npos);
    EXPECT_EQ(crane->parameters[5], 3);

    entry.input->value("0.5");
    EXPECT_TRUE(entry.submit());
    EXPECT_FALSE(entry.shown());
    // 0.5 is exact in both float and double, so plain equality holds.
    EXPECT_EQ(crane->parameters[5], 0.5f);
    EXPECT_EQ(window->sliders[5]->value(), 0.5);

    window->services.get<SiteEditor>().undo();
    EXPECT_EQ(crane->parameters[5], 3) << "the typed value is one step of its own";

    // The lowest bound slider's entry stays inside the window; a click
    // outside the entry closes it.
    Fl::focus(window->sliders[7]);
    press(FL_Enter, 0, "\r");
    ASSERT_TRUE(entry.shown());
    EXPECT_LE(entry.y() + entry.h(), window->h());
    EXPECT_GE(entry.y(), 0);
    // The signal carries no position, so the pointer's place is put in the toolkit's event globals
    // before it is emitted; (10, 10) is meant to lie outside the entry.
    Fl::e_x = 10;
    Fl::e_y = 10;
    window->pointerPressed.emit();
    EXPECT_FALSE(entry.shown());
    Fl::focus(nullptr);
}
