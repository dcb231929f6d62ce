/*
 * Composes tooltip text; a slider's joins its label, meaning with unit, range and keys from the
 * machine's vectors, which share one index.
 */
#include "controls/ControlTips.h"

#include "machines/Machine.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* SliderKeys =
    "Left/Right step, Page Up/Down ten steps, Home/End the ends, Enter to type a value";

}  // namespace

std::string sliderTip(const Machine& machine, int index) {
    // The index must be valid for both names and ranges; only the meanings are allowed to be
    // fewer.
    const std::string& label = machine.parameterNames[std::size_t(index)];
    const auto& range = machine.parameterRanges[std::size_t(index)];
    char bounds[64];
    // %g drops trailing zeros, so a range of -0.5 to 30 reads "-0.5 to 30".
    std::snprintf(bounds, sizeof bounds, "%g to %g", double(range.first), double(range.second));
    std::string tip = label + ": ";
    // A machine that set its labels by hand may have no meaning for one.
    if (std::size_t(index) < machine.parameterMeanings.size()) {
        const Machine::Meaning& meaning = machine.parameterMeanings[std::size_t(index)];
        if (!meaning.meaning.empty()) tip += meaning.meaning + " in " + meaning.unit + ", ";
    }
    return tip + bounds + "; " + SliderKeys;
}

std::string viewTip() {
    return "F1 shows the keys and the mouse gestures";
}
