/*
 * Copies a machine's labelled parameters into a pose and compares two poses exactly.
 */
#include "scene/MachinePose.h"

#include "machines/Machine.h"

#include <cstring>

MachinePose poseOf(const Machine& machine) {
    MachinePose pose{machine.name, {}};
    // Bounded by the values alone, so there must be a label for each one.
    for (std::size_t i = 0; i < machine.parameters.size(); ++i)
        pose.parameters.emplace_back(machine.parameterNames[i], machine.parameters[i]);
    return pose;
}

bool samePose(const MachinePose& a, const MachinePose& b) {
    if (a.name != b.name || a.parameters.size() != b.parameters.size()) return false;
    // Order counts, and comparing bytes lets a NaN match an identical NaN, which == would not.
    for (std::size_t i = 0; i < a.parameters.size(); ++i)
        if (a.parameters[i].first != b.parameters[i].first ||
            std::memcmp(&a.parameters[i].second, &b.parameters[i].second, sizeof(float)) != 0)
            return false;
    return true;
}
