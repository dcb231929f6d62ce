#include "controls/ControlKeys.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "controls/ValueEntry.h"
#include "machines/Machine.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Valuator.H>

namespace {

// How many slider steps Page Up and Page Down move.
constexpr int PageSteps = 10;

// Presses a viewpoint button as a click on it does.
void chooseViewpoint(Fl_Button* button) {
    if (button->value()) return;
    button->setonly();
    button->do_callback();
}

// The slider that has the keyboard focus while bound to the chosen machine.
Fl_Valuator* focusedSlider(MoundryWindow& window) {
    const Machine* machine = window.selectedMachine;
    if (!machine) return nullptr;
    const int bound = window.boundSliderCount(*machine);
    for (int i = 0; i < bound; ++i)
        if (Fl::focus() == window.sliders[i]) return window.sliders[i];
    return nullptr;
}

// Moves the slider as its own keys do: the callback runs only on a change.
void moveSlider(Fl_Valuator* slider, double value) {
    if (value == slider->value()) return;
    slider->value(value);
    slider->do_callback();
}

void addSliderKey(MoundryWindow& window, int key, double (*target)(Fl_Valuator&)) {
    window.shortcuts.addOptional(key, 0, [&window, target] {
        Fl_Valuator* slider = focusedSlider(window);
        if (!slider) return false;
        moveSlider(slider, target(*slider));
        return true;
    });
}

double pageUp(Fl_Valuator& s) {
    return s.clamp(s.increment(s.value(), PageSteps));
}
double pageDown(Fl_Valuator& s) {
    return s.clamp(s.increment(s.value(), -PageSteps));
}

// Opens the exact-value input below the focused slider. A value it takes is
// one step of the history of its own, not part of a key run.
bool openValueEntry(MoundryWindow& window) {
    Fl_Valuator* slider = focusedSlider(window);
    if (!slider) return false;
    if (!window.valueEntry) window.valueEntry = new ValueEntry;
    window.valueEntry->open(slider, window.x() + slider->x(),
                            window.y() + slider->y() + slider->h(),
                            [&window, slider](double value) {
                                window.editor.history.endGesture();
                                moveSlider(slider, value);
                                window.editor.history.endGesture();
                            });
    return true;
}

void toggleHelp(MoundryWindow& window) {
    window.help.visible = !window.help.visible;
    window.redrawView();
}

}  // namespace

void chooseListLine(MoundryWindow& window, int line) {
    if (line < 1 || line > window.machineList->size()) return;
    window.machineList->select(line);
    window.machineList->do_callback();
}

void addControlKeys(MoundryWindow& window) {
    ShortcutKeys& keys = window.shortcuts;

    for (int line = 1; line <= 9; ++line)
        keys.add('0' + line, 0, [&window, line] { chooseListLine(window, line); });

    keys.add('w', 0, [&window] { chooseViewpoint(window.worldButton); });
    keys.add('m', 0, [&window] { chooseViewpoint(window.machineButton); });
    keys.add('d', 0, [&window] { chooseViewpoint(window.driverButton); });
    keys.add('r', 0, [&window] { resetCallback(nullptr, &window); });
    keys.add('a', 0, [&window] { window.addRockButton->do_callback(); });
    keys.add(FL_Delete, 0, [&window] { window.clearRocksButton->do_callback(); });

    keys.add('h', 0, [&window] {
        if (window.selectedMachine) window.editor.homeMachine(window.selectedMachine);
    });
    keys.add('h', FL_SHIFT, [&window] { window.editor.resetSite(); });
    keys.add('z', FL_CTRL, [&window] { window.editor.undo(); });
    keys.add('z', FL_CTRL | FL_SHIFT, [&window] { window.editor.redo(); });
    keys.add('y', FL_CTRL, [&window] { window.editor.redo(); });

    keys.add(FL_F + 1, 0, [&window] { toggleHelp(window); });
    keys.addTyped("?", [&window] { toggleHelp(window); });
    keys.addOptional(FL_Escape, 0, [&window] {
        if (!window.help.visible) return false;  // the toolkit closes the window
        toggleHelp(window);
        return true;
    });

    addSliderKey(window, FL_Home, [](Fl_Valuator& s) { return s.minimum(); });
    addSliderKey(window, FL_End, [](Fl_Valuator& s) { return s.maximum(); });
    addSliderKey(window, FL_Page_Up, pageUp);
    addSliderKey(window, FL_Page_Down, pageDown);
    keys.addOptional(FL_Enter, 0, [&window] { return openValueEntry(window); });
    keys.addOptional(FL_KP_Enter, 0, [&window] { return openValueEntry(window); });
}
