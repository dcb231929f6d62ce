#include "controls/ControlTips.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/Machine.h"
#include "machines/wheeled/DumpTruck.h"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Valuator.H>

#include <cstdio>
#include <cstring>

namespace {

// What each slider label means, and its unit.
struct Meaning {
    const char* label;
    const char* meaning;
    const char* unit;
};
constexpr Meaning Meanings[] = {
    {"X", "position along the site's X axis", "world units"},
    {"Z", "position along the site's Z axis", "world units"},
    {"Orientation", "heading", "degrees"},
    {"Blade", "lift of the blade and push arms", "degrees"},
    {"Spin", "turn of the upper works on the heading", "degrees"},
    {"Arm", "boom angle, positive raises it", "degrees"},
    {"Elbow", "stick angle to the boom, positive folds it down", "degrees"},
    {"Bucket", "bucket angle to the stick, positive curls it down", "degrees"},
    {"Extention 1", "how far the first inner boom section slides out", "model units"},
    {"Extention 2", "how far the second inner boom section slides out", "model units"},
    {"Drop", "cable length down to the hook", "model units"},
    {"size", "edge length of the cube", "world units"},
};
// The dump truck's "Bucket" slider tips its bed.
constexpr Meaning BedMeaning = {"Bucket", "tip of the bed, positive lifts its front", "degrees"};

constexpr const char* SliderKeys =
    "Left/Right step, Page Up/Down ten steps, Home/End the ends, Enter to type a value";

const Meaning* meaningOf(const Machine& machine, const std::string& label) {
    if (label == BedMeaning.label && dynamic_cast<const DumpTruck*>(&machine)) return &BedMeaning;
    for (const Meaning& meaning : Meanings)
        if (label == meaning.label) return &meaning;
    return nullptr;
}

}  // namespace

std::string sliderTip(const Machine& machine, int index) {
    const std::string& label = machine.parameterNames[std::size_t(index)];
    const auto& range = machine.parameterRanges[std::size_t(index)];
    char bounds[64];
    std::snprintf(bounds, sizeof bounds, "%g to %g", double(range.first), double(range.second));
    std::string tip = label + ": ";
    if (const Meaning* meaning = meaningOf(machine, label))
        tip += std::string(meaning->meaning) + " in " + meaning->unit + ", ";
    return tip + bounds + "; " + SliderKeys;
}

void addControlTips(MoundryWindow& window) {
    window.machineList->tooltip(
        "Choose the machine the sliders move: click a line, or press 1 to 9 (Up/Down while "
        "the list has the focus); a left click on a machine in the world view chooses it too");
    window.addRockButton->tooltip("Drops a rock at the chosen machine's tool (A)");
    window.clearRocksButton->tooltip("Removes every rock (Delete); Ctrl+Z brings them back");
    window.view->tooltip(
        "In the world view only: left-click a machine to choose it, right-drag turns, "
        "Alt+right-drag pans, wheel zooms, right double-click shows the untilted view; "
        "J and E show joint frames and reach (Shift: every machine), K adds a keyframe, "
        "P plays them; F1 or ? shows every key, F12 saves a picture of it");
    showSliderTips(window);
}

void showSliderTips(MoundryWindow& window) {
    const Machine* machine = window.selectedMachine;
    const int bound = machine ? window.boundSliderCount(*machine) : 0;
    for (int i = 0; i < int(window.sliders.size()); ++i) {
        Fl_Valuator* slider = window.sliders[std::size_t(i)];
        if (i < bound)
            slider->copy_tooltip(sliderTip(*machine, i).c_str());
        else if (machine)
            slider->tooltip("Unused by the chosen machine");
        else
            slider->tooltip("Choose a machine to move its parameters with the sliders");
    }
}
