/*
 * Keeps each machine's parameter ranges and start values, clamps loaded values to them, and words
 * the messages about what was clamped. Limits are noted by add() and must be there before find()
 * can return them. ClampedList gathers the reports, from which lines() makes the full account and
 * notice() a single short text.
 */
#include "site/ParameterLimits.h"

#include "machines/Machine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// A float in the fewest digits that read back as it, without an exponent
// for the sizes a pose has: 90, 0.5, 100000, -1e+20.
std::string shortest(float value) {
    char digits[64];
    const float size = std::fabs(value);
    // Zero is below 1e-4 and needs its own test. Without the fixed format, to_chars picks the
    // shorter form and would write 100000 as 1e+05.
    const bool plain = size == 0 || (size >= 1e-4f && size < 1e7f);
    const std::to_chars_result result =
        plain ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed)
              : std::to_chars(digits, digits + sizeof digits, value);
    // to_chars writes no terminating null, so the end comes from result.ptr.
    return std::string(digits, result.ptr);
}

}  // namespace

bool ParameterLimits::Limit::hold(float& value) const {
    // With a range of 1 to 90 and a start of 0, 0 stays, 0.5 becomes 1 and 200 becomes 90.
    if (value == start || (value >= minimum && value <= maximum)) return false;
    value = std::clamp(value, minimum, maximum);
    return true;
}

void ParameterLimits::add(const Machine& machine) {
    MachineLimits limits{machine.name, {}};
    // The two lists are read in step: parameterRanges needs an entry for every parameter.
    for (std::size_t i = 0; i < machine.parameters.size(); ++i)
        limits.parameters.push_back({machine.parameterRanges[i].first,
                                     machine.parameterRanges[i].second, machine.parameters[i]});
    machines.push_back(std::move(limits));
}

const ParameterLimits::Limit* ParameterLimits::find(const std::string& machine,
                                                    std::size_t index) const {
    // The first machine of that name decides, even when the index is beyond its parameters. The
    // pointer leads into the stored vectors, so a later add() may leave it dangling.
    for (const MachineLimits& limits : machines)
        if (limits.name == machine)
            return index < limits.parameters.size() ? &limits.parameters[index] : nullptr;
    return nullptr;
}

std::string ParameterLimits::Clamped::text() const {
    return machine + "'s " + parameter + " " + shortest(given) + " is outside " +
           shortest(minimum) + " to " + shortest(maximum) + ": loaded as " + shortest(loaded);
}

std::string ParameterLimits::Clamped::line() const {
    return (file.empty() ? "" : file + ": ") + location + ": " + text();
}

void ParameterLimits::ClampedList::add(Clamped clamped) {
    if (noted.size() < MaxNoted) noted.push_back(std::move(clamped));
    ++count;
}

std::vector<std::string> ParameterLimits::ClampedList::lines() const {
    std::vector<std::string> all;
    for (const Clamped& clamped : noted) all.push_back(clamped.line());
    // With 23 clamped values, 20 have their own lines and the last line counts 3. An excess means
    // the list is full, so front() exists.
    if (count > noted.size())
        all.push_back((noted.front().file.empty() ? "" : noted.front().file + ": ") + "and " +
                      std::to_string(count - noted.size()) +
                      " more values outside their ranges, each clamped to its range");
    return all;
}

std::string ParameterLimits::ClampedList::notice() const {
    if (count == 0) return "";
    std::string text = noted.front().text();
    if (count > 1) text += " (and " + std::to_string(count - 1) + " more)";
    return text;
}
