/*
 * Turns one typed line into plan settings and back. open() keeps the settings it is given and
 * fills the input from them; submit() parses the line over a copy, then either shows the message
 * and stays open, or hides the box and passes the result to the callback. Showing and reading
 * share lengthText(), so a number left as it was shown can be recognised and keep its full
 * precision.
 */
#include "controls/PlanSettingsEntry.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr const char* Hint = "Enter sets, Escape closes";

// Splits at commas as well as white space and drops empty pieces: "0.25 m, 1" gives "0.25", "m"
// and "1".
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::string word;
    for (char c : text) {
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty()) found.push_back(std::move(word));
            // A moved-from string has no specified content, so it is emptied before the next word
            // is gathered.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) found.push_back(std::move(word));
    return found;
}

// A length as the input shows it: up to six significant digits.
std::string lengthText(double length) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", length);
    return text;
}

// A word that is a whole finite number, as `value`.
bool number(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1x" ends short of the word's end and
    // fails; "inf" and "nan" are read whole but are not finite.
    return end == word.c_str() + word.size() && std::isfinite(value);
}

}  // namespace

PlanSettingsEntry::PlanSettingsEntry() {
    input->textsize(12);
    input->tooltip(
        "How long one world unit is and the unit's name (m, cm, mm, ft or in), then the zones' "
        "margin in that unit and the paper of the plan drawings Ctrl+P saves (U)");
}

void PlanSettingsEntry::open(const PlanSettings& plan, int x, int y, Take onTake) {
    take = std::move(onTake);
    opened = plan;
    openAt(x, y, "Unit, margin, paper", settingsText(plan), Hint);
}

bool PlanSettingsEntry::submit() {
    PlanSettings plan = opened;
    std::string why;
    if (!parse(input->value(), plan, why)) {
        refuse(std::move(why));
        return false;
    }
    hide();
    take(plan);
    return true;
}

bool PlanSettingsEntry::parse(const std::string& text, PlanSettings& plan, std::string& why) {
    const std::vector<std::string> given = words(text);
    if (given.size() < 2) {
        why = given.empty() ? "Type a unit's length and name, as 0.25 m"
                            : "Name the unit: m, cm, mm, ft or in";
        return false;
    }
    PlanSettings result = plan;
    const bool hadUnit = plan.unit.given();
    double length = 0;
    // Compares texts, not numbers: a length of 1/3 shows as 0.333333, and reading that back would
    // shift the whole plan slightly each time the entry is accepted.
    if (hadUnit && given[0] == lengthText(plan.unit.length())) {
        length = plan.unit.length();
    } else if (!number(given[0], length)) {
        why = "The unit's length is not a number";
        return false;
    }
    if (!SiteUnit::isLength(length)) {
        why = "The unit's length must be above 0";
        return false;
    }
    if (!SiteUnit::known(given[1])) {
        why = "Name the unit: m, cm, mm, ft or in";
        return false;
    }
    result.unit = SiteUnit(given[1], length);
    if (given.size() > 2) {
        double margin = 0;
        // The margin as it opened keeps its value, set or not, while the
        // unit's name stays.
        const bool asOpened =
            given[2] == lengthText(plan.marginLength()) && hadUnit && given[1] == plan.unit.name();
        // Once the unit's name changes, the same digits mean another distance, so they are read
        // afresh as typed.
        if (asOpened) {
            margin = plan.margin;
        } else if (!number(given[2], margin)) {
            why = "The margin is not a number";
            return false;
        } else if (!(margin >= 0)) {
            why = "The margin must be 0 or more";
            return false;
        }
        result.margin = margin;
    }
    if (given.size() > 3) {
        std::string paper = given[3];
        // The paper's name holds a space, so its words are joined again; more than two of them are
        // refused.
        for (std::size_t i = 4; i < given.size(); ++i) paper += " " + given[i];
        if (given.size() > 5 || !Paper::fromName(paper, result.paper)) {
            why = "Paper: A4, A3 or Letter, then landscape or portrait";
            return false;
        }
    }
    // Written only once the whole line has passed, so a refusal leaves the caller's settings
    // untouched.
    plan = result;
    return true;
}

std::string PlanSettingsEntry::settingsText(const PlanSettings& plan) {
    if (!plan.unit.given()) return "1 m 1 " + plan.paper.name();
    return lengthText(plan.unit.length()) + " " + plan.unit.name() + " " +
           lengthText(plan.marginLength()) + " " + plan.paper.name();
}
