#include "pose/ToolTargetEntry.h"

#include "controls/ParameterSlider.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

bool separator(char c) {
    // isspace is undefined for a negative char, hence the cast.
    return c == ',' || std::isspace(static_cast<unsigned char>(c));
}

}  // namespace

ToolTargetEntry::ToolTargetEntry() {
    // Regular, not bold as the typed value's heading: the longest machine
    // name and "tool: x y z" fit the box's width so.
    heading->labelfont(FL_HELVETICA);
    input->textsize(12);  // three numbers of two decimals each fit
}

void ToolTargetEntry::open(const std::string& machine, Point3 tool, const SiteUnit& siteUnit, int x,
                           int y, Take onTake) {
    take = std::move(onTake);
    opened = tool;
    unit = siteUnit;
    const auto shown = [&](float world) { return float(unit.fromWorld(double(world))); };
    openedText = pointText({shown(tool.x), shown(tool.y), shown(tool.z)});
    // The hint names the unit the numbers are in; the box shows it as kept.
    hint = unit.given() ? "In " + unit.name() + "; Enter solves, Escape closes"
                        : "Enter solves, Escape closes";
    openAt(x, y, machine + " tool: x y z", openedText, hint.c_str());
}

bool ToolTargetEntry::submit() {
    Point3 target = opened;
    std::string why;
    if (openedText != input->value()) {
        if (!parse(input->value(), target, why)) {
            refuse(std::move(why));
            return false;
        }
        // The point as typed, in the site's unit, is taken as world units.
        const auto world = [&](float typed) { return float(unit.toWorld(double(typed))); };
        target = {world(target.x), world(target.y), world(target.z)};
        if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
            refuse("Out of range; type x y z");
            return false;
        }
    }
    hide();
    take(target);
    return true;
}

bool ToolTargetEntry::parse(const char* text, Point3& point, std::string& why) {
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
        if (!ended || std::isnan(value)) {
            why = "Not a number; type x y z";
            return false;
        }
        // A number beyond a float (1e39, or 1e999, which reads as infinite)
        // is a number still, but no point of the site.
        if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
            why = "Out of range; type x y z";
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

std::string ToolTargetEntry::pointText(Point3 point) {
    std::string text;
    for (float v : {point.x, point.y, point.z}) {
        char number[32];
        ParameterSlider::writeDecimals(double(v), number, sizeof number);
        text += (text.empty() ? "" : " ") + std::string(number);
    }
    return text;
}
