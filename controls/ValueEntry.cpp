/*
 * Takes an exact number for one slider. open() must come before submit(), which reads the range
 * from the slider stored there. Refused text leaves the box open with parse()'s message; an
 * accepted value closes it, returns the focus and only then reaches the callback.
 */
#include "controls/ValueEntry.h"

#include <FL/Fl_Input.H>
#include <FL/Fl_Valuator.H>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

void ValueEntry::open(Fl_Valuator* target, int x, int y, Take onTake) {
    slider = target;
    take = std::move(onTake);
    openAt(x, y,
           std::string(target->label() ? target->label() : "Value") + ": " +
               numberText(target->minimum()) + " to " + numberText(target->maximum()),
           numberText(target->value()), "Enter takes it, Escape closes");
}

void ValueEntry::close() {
    hide();
    if (slider) slider->take_focus();
}

bool ValueEntry::submit() {
    double value = 0;
    std::string why;
    if (!parse(input->value(), slider->minimum(), slider->maximum(), value, why)) {
        refuse(std::move(why));
        return false;
    }
    close();
    take(value);
    return true;
}

std::string ValueEntry::numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

bool ValueEntry::parse(const char* text, double low, double high, double& value, std::string& why) {
    // A slider may run downwards, with its minimum above its maximum; 90 to -90 is checked as -90
    // to 90.
    if (low > high) std::swap(low, high);
    const std::string range = numberText(low) + " to " + numberText(high);
    while (text && std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (!text || !*text) {
        why = "Type a number, " + range;
        return false;
    }
    char* end = nullptr;
    const double read = std::strtod(text, &end);
    while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // No digits leave end at text, and anything but white space after the number, as in "5x",
    // leaves a character at end.
    if (end == text || *end != '\0' || std::isnan(read)) {
        why = "Not a number; type " + range;
        return false;
    }
    // A number too large for a double reads as infinite: it lies outside
    // any range, as "inf" does.
    if (!(read >= low && read <= high)) {
        why = "Out of range: " + range;
        return false;
    }
    value = read;
    return true;
}
