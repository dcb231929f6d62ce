#include "app/SliderKeys.h"

#include "app/MoundryWindow.h"
#include "controls/ValueEntry.h"
#include "machines/Machine.h"

#include <FL/Fl.H>
#include <FL/Fl_Valuator.H>

#include <algorithm>

namespace {

// How many slider steps Page Up and Page Down move.
constexpr int PageSteps = 10;

constexpr const char* FocusedSlider = "Focused slider";
constexpr KeyHelp StepHelp{FocusedSlider, "Left, Right", "one step"};
constexpr KeyHelp PageHelp{FocusedSlider, "Page Up, Page Down", "ten steps"};
constexpr KeyHelp EndsHelp{FocusedSlider, "Home, End", "minimum, maximum"};
constexpr KeyHelp EnterHelp{FocusedSlider, "Enter", "type an exact value"};

// The slider that has the keyboard focus while bound to the chosen machine.
Fl_Valuator* focusedSlider(MoundryWindow& window) {
    const Machine* machine = window.selectedMachine;
    if (!machine) return nullptr;
    const int bound = window.boundSliderCount(*machine);
    for (int i = 0; i < bound; ++i)
        if (Fl::focus() == window.sliders[std::size_t(i)]) return window.sliders[std::size_t(i)];
    return nullptr;
}

// Moves the slider as its own keys do: the callback runs only on a change.
void moveSlider(Fl_Valuator* slider, double value) {
    if (value == slider->value()) return;
    slider->value(value);
    slider->do_callback();
}

void addSliderKey(MoundryWindow& window, int key, const KeyHelp& help,
                  double (*target)(Fl_Valuator&)) {
    window.shortcuts.add(key, 0, help, [&window, target] {
        Fl_Valuator* slider = focusedSlider(window);
        moveSlider(slider, target(*slider));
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
void openValueEntry(MoundryWindow& window) {
    Fl_Valuator* slider = focusedSlider(window);
    if (!window.valueEntry) {
        window.valueEntry = new ValueEntry;
        window.add(window.valueEntry);  // last: over the panel
    }
    // Below the slider, over the panel; above it where the window ends.
    int y = slider->y() + slider->h();
    if (y + ValueEntry::Height > window.h()) y = slider->y() - ValueEntry::Height;
    const int x = std::max(0, std::min(slider->x(), window.w() - ValueEntry::Width));
    window.valueEntry->open(slider, x, std::max(0, y), [&window, slider](double value) {
        window.services.get<SiteEditor>().history.endGesture();
        moveSlider(slider, value);
        window.services.get<SiteEditor>().history.endGesture();
    });
}

}  // namespace

void SliderKeys::attach(SiteHost& host) {
    MoundryWindow& window = host.services.get<MoundryWindow>();
    ShortcutKeys& keys = window.shortcuts;
    keys.addCondition(FocusedSlider, [&window] { return focusedSlider(window) != nullptr; });
    keys.describe(StepHelp);
    addSliderKey(window, FL_Page_Up, PageHelp, pageUp);
    addSliderKey(window, FL_Page_Down, PageHelp, pageDown);
    addSliderKey(window, FL_Home, EndsHelp, [](Fl_Valuator& s) { return s.minimum(); });
    addSliderKey(window, FL_End, EndsHelp, [](Fl_Valuator& s) { return s.maximum(); });
    keys.add(FL_Enter, 0, EnterHelp, [&window] { openValueEntry(window); });
    keys.add(FL_KP_Enter, 0, EnterHelp, [&window] { openValueEntry(window); });
    window.escape.add(
        EscapeOrder::Entry, [&window] { return window.valueEntry && window.valueEntry->shown(); },
        [&window] { window.valueEntry->close(); });
    // A click outside the open entry closes it, as Escape does.
    window.pointerPressed.connect([&window] {
        ValueEntry* entry = window.valueEntry;
        if (entry && entry->shown() && !Fl::event_inside(entry)) entry->close();
    });
}
