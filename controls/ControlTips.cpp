#include "controls/ControlTips.h"

#include "host/ShortcutKeys.h"
#include "machines/Machine.h"
#include "machines/wheeled/DumpTruck.h"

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

std::string viewTip(const ShortcutKeys& keys) {
    std::string mouse, keyTips;
    for (const KeyHelp& help : keys.help()) {
        if (!help.tip) continue;
        std::string& tips = std::string(help.group).rfind("Mouse", 0) == 0 ? mouse : keyTips;
        tips += (tips.empty() ? "" : ", ") + std::string(help.tip);
    }
    return "In the world view only: " + mouse + "; " + keyTips;
}
