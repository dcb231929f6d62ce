#include "motion/KeyframeTrack.h"

#include "machines/Machine.h"

#include <algorithm>
#include <cstddef>

namespace {

const MachinePose* poseNamed(const Keyframe& keyframe, const std::string& name) {
    for (const MachinePose& pose : keyframe.machines)
        if (pose.name == name) return &pose;
    return nullptr;
}

const float* valueLabelled(const MachinePose* pose, const std::string& label) {
    if (!pose) return nullptr;
    for (const auto& parameter : pose->parameters)
        if (parameter.first == label) return &parameter.second;
    return nullptr;
}

}  // namespace

void KeyframeTrack::add(const std::vector<Machine*>& machines) {
    Keyframe keyframe{empty() ? 0 : endSeconds() + AddedKeyframeGap, {}};
    for (const Machine* machine : machines) keyframe.machines.push_back(poseOf(*machine));
    keyframes.push_back(keyframe);
}

void KeyframeTrack::pose(double seconds, const std::vector<Machine*>& machines) const {
    // The keyframes `from` and `to` around `seconds`, and how far along.
    std::size_t to = 0;
    while (to < keyframes.size() && keyframes[to].seconds <= seconds) ++to;
    const std::size_t from = to == 0 ? 0 : to - 1;
    if (to == keyframes.size()) to = from;
    const double span = keyframes[to].seconds - keyframes[from].seconds;
    const double along = span > 0 ? (seconds - keyframes[from].seconds) / span : 0;

    for (Machine* machine : machines) {
        const MachinePose* start = poseNamed(keyframes[from], machine->name);
        if (!start) continue;
        const MachinePose* end = poseNamed(keyframes[to], machine->name);
        for (std::size_t i = 0; i < machine->parameters.size(); ++i) {
            const float* a = valueLabelled(start, machine->parameterNames[i]);
            if (!a) continue;
            const float* b = valueLabelled(end, machine->parameterNames[i]);
            if (!b) b = a;
            machine->parameters[i] = float(double(*a) + (double(*b) - double(*a)) * along);
        }
    }
}
