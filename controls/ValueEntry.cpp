#include "controls/ValueEntry.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Valuator.H>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void submitCallback(Fl_Widget*, void* entry) {
    static_cast<ValueEntry*>(entry)->submit();
}

}  // namespace

ValueEntry::ValueEntry() : Fl_Group(0, 0, Width, Height) {
    box(FL_UP_BOX);
    heading = new Fl_Box(4, 3, Width - 8, 16);
    heading->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    heading->labelsize(12);
    heading->labelfont(FL_HELVETICA_BOLD);
    input = new Fl_Input(4, 20, Width - 8, 22);
    input->when(FL_WHEN_ENTER_KEY_ALWAYS);
    input->callback(submitCallback, this);
    // Two lines of room: a message wraps rather than run past the window.
    message = new Fl_Box(4, 43, Width - 8, 28);
    message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    message->labelcolor(FL_RED);
    message->labelsize(11);
    end();
    hide();
}

void ValueEntry::open(Fl_Valuator* target, int x, int y, Take onTake) {
    slider = target;
    take = std::move(onTake);
    title = std::string(target->label() ? target->label() : "Value") + ": " +
            numberText(target->minimum()) + " to " + numberText(target->maximum());
    heading->label(title.c_str());
    input->value(numberText(target->value()).c_str());
    input->position(0, input->size());  // all selected: typing replaces it
    messageText.clear();
    message->label("Enter takes it, Escape closes");
    message->labelcolor(FL_DARK3);
    position(x, y);
    show();
    redraw();
    input->take_focus();
}

void ValueEntry::close() {
    hide();
    if (slider) slider->take_focus();
}

bool ValueEntry::submit() {
    double value = 0;
    if (!parse(input->value(), slider->minimum(), slider->maximum(), value, messageText)) {
        message->label(messageText.c_str());
        message->labelcolor(FL_RED);
        message->redraw_label();
        return false;
    }
    close();
    take(value);
    return true;
}

bool ValueEntry::parse(const char* text, double low, double high, double& value, std::string& why) {
    if (low > high) std::swap(low, high);
    const std::string range = numberText(low) + " to " + numberText(high);
    while (text && std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (!text || !*text) {
        why = "Type a number, " + range;
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text, &end);
    while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (end == text || *end != '\0' || !std::isfinite(read)) {
        why = "Not a number; type " + range;
        return false;
    }
    if (read < low || read > high) {
        why = "Out of range: " + range;
        return false;
    }
    value = read;
    return true;
}
