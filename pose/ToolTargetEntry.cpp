#include "pose/ToolTargetEntry.h"

#include "controls/ParameterSlider.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

void submitCallback(Fl_Widget*, void* entry) {
    static_cast<ToolTargetEntry*>(entry)->submit();
}

bool separator(char c) {
    return c == ',' || std::isspace(static_cast<unsigned char>(c));
}

}  // namespace

ToolTargetEntry::ToolTargetEntry() : Fl_Group(0, 0, Width, Height) {
    box(FL_UP_BOX);
    heading = new Fl_Box(4, 3, Width - 8, 16);
    heading->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    // Regular, not bold as the typed value's heading: the longest machine
    // name and "tool: x y z" fit the box's width so.
    heading->labelsize(12);
    input = new Fl_Input(4, 20, Width - 8, 22);
    input->textsize(12);  // three numbers of two decimals each fit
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

void ToolTargetEntry::open(const std::string& machine, ToolPoint tool, int x, int y, Take onTake) {
    take = std::move(onTake);
    opened = tool;
    openedText = pointText(tool);
    title = machine + " tool: x y z";
    heading->label(title.c_str());
    input->value(openedText.c_str());
    input->position(0, input->size());  // all selected: typing replaces it
    messageText.clear();
    message->label("Enter solves, Escape closes");
    message->labelcolor(FL_DARK3);
    position(x, y);
    show();
    redraw();
    input->take_focus();
}

bool ToolTargetEntry::submit() {
    ToolPoint target = opened;
    if (openedText != input->value() && !parse(input->value(), target, messageText)) {
        message->label(messageText.c_str());
        message->labelcolor(FL_RED);
        message->redraw_label();
        return false;
    }
    hide();
    take(target);
    return true;
}

bool ToolTargetEntry::parse(const char* text, ToolPoint& point, std::string& why) {
    float read[3];
    int count = 0;
    const char* at = text ? text : "";
    for (;;) {
        while (separator(*at)) ++at;
        if (!*at) break;
        if (count == 3) {
            why = "Only three numbers: x y z";
            return false;
        }
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        const bool ended = end != at && (!*end || separator(*end));
        if (!ended || !std::isfinite(value) || !std::isfinite(float(value))) {
            why = "Not a number; type x y z";
            return false;
        }
        read[count++] = float(value);
        at = end;
    }
    if (count < 3) {
        why = count == 0 ? "Type three numbers: x y z" : "Three numbers, please: x y z";
        return false;
    }
    point = {read[0], read[1], read[2]};
    return true;
}

std::string ToolTargetEntry::pointText(ToolPoint point) {
    std::string text;
    for (float v : {point.x, point.y, point.z}) {
        char number[32];
        ParameterSlider::writeDecimals(double(v), number, sizeof number);
        text += (text.empty() ? "" : " ") + std::string(number);
    }
    return text;
}
