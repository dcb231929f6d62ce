/*
 * Edits a list of keyframes held in rising time order and turns a time into machine parameters.
 * The order matters because placeOf finds the surrounding pair by binary search; pose and valueAt
 * then blend between the two. Machines are matched by name and parameters by label, so keyframes
 * may differ in what they hold.
 */
#include "motion/KeyframeTrack.h"

#include "machines/Machine.h"

#include <algorithm>
#include <cmath>

namespace {

// The first match wins when names repeat; null means the keyframe has no such machine.
const MachinePose* poseNamed(const Keyframe& keyframe, const std::string& name) {
    for (const MachinePose& pose : keyframe.machines)
        if (pose.name == name) return &pose;
    return nullptr;
}

// Accepts a null pose, so the result of poseNamed can be passed straight in.
const float* valueLabelled(const MachinePose* pose, const std::string& label) {
    if (!pose) return nullptr;
    for (const auto& parameter : pose->parameters)
        if (parameter.first == label) return &parameter.second;
    return nullptr;
}

// The value `along` the way from a to b; b missing keeps a.
float between(const float* a, const float* b, double along) {
    return KeyframeTrack::blend(*a, b ? *b : *a, along);
}

}  // namespace

float KeyframeTrack::blend(float from, float to, double along) {
    return float(double(from) + (double(to) - double(from)) * along);
}

// Flat at both ends: 0.25 gives 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1 map to themselves.
double easeInOut(double along) {
    return along * along * (3 - 2 * along);
}

void KeyframeTrack::add(const std::vector<Machine*>& machines) {
    Keyframe keyframe{empty() ? 0 : endSeconds() + AddedKeyframeGap, {}};
    for (const Machine* machine : machines) keyframe.machines.push_back(poseOf(*machine));
    keyframes.push_back(keyframe);
}

std::size_t KeyframeTrack::put(double seconds, const std::vector<Machine*>& machines) {
    // The negated test refuses NaN as well as times out of range.
    if (!(std::fabs(seconds) <= LatestSeconds)) return None;
    Keyframe keyframe{seconds, {}};
    for (const Machine* machine : machines) keyframe.machines.push_back(poseOf(*machine));
    const std::size_t same = keyframeAt(seconds);
    // A keyframe within SameTime is replaced where it stands, keeping its time and easing, so only
    // the poses change.
    if (same != None) {
        keyframe.seconds = keyframes[same].seconds;
        keyframe.ease = keyframes[same].ease;
        keyframes[same] = std::move(keyframe);
        return same;
    }
    const auto after =
        std::upper_bound(keyframes.begin(), keyframes.end(), seconds,
                         [](double time, const Keyframe& other) { return time < other.seconds; });
    // A keyframe inside a segment splits it: both halves keep its easing.
    if (after != keyframes.begin() && after != keyframes.end()) keyframe.ease = (after - 1)->ease;
    // Taken before the insert, which can invalidate the iterator.
    const std::size_t index = std::size_t(after - keyframes.begin());
    keyframes.insert(after, std::move(keyframe));
    return index;
}

double KeyframeTrack::move(std::size_t index, double seconds) {
    double earliest = -LatestSeconds, latest = LatestSeconds;
    // Stopping SmallestGap short of each neighbour keeps the order, and so the index, unchanged.
    if (index > 0) earliest = keyframes[index - 1].seconds + SmallestGap;
    if (index + 1 < keyframes.size()) latest = keyframes[index + 1].seconds - SmallestGap;
    double& time = keyframes[index].seconds;
    // Neighbours closer than the gap (from a file) leave the keyframe where
    // it is; a time that is not a number changes nothing.
    if (earliest <= latest && !std::isnan(seconds)) time = std::clamp(seconds, earliest, latest);
    return time;
}

void KeyframeTrack::remove(std::size_t index) {
    keyframes.erase(keyframes.begin() + std::ptrdiff_t(index));
}

void KeyframeTrack::toggleEasing(std::size_t index) {
    // The easing shapes the segment that starts at this keyframe, so on the last one it has no
    // effect.
    Easing& ease = keyframes[index].ease;
    ease = ease == Easing::Linear ? Easing::Smooth : Easing::Linear;
}

std::size_t KeyframeTrack::keyframeAt(double seconds) const {
    for (std::size_t i = 0; i < keyframes.size(); ++i)
        if (std::fabs(keyframes[i].seconds - seconds) <= SameTime) return i;
    return None;
}

double KeyframeTrack::previousTime(double seconds) const {
    // The SameTime margin skips a keyframe the time already stands on; with none earlier, the
    // first one is the answer.
    for (std::size_t i = keyframes.size(); i-- > 0;)
        if (keyframes[i].seconds < seconds - SameTime) return keyframes[i].seconds;
    return empty() ? seconds : startSeconds();
}

double KeyframeTrack::nextTime(double seconds) const {
    for (const Keyframe& keyframe : keyframes)
        if (keyframe.seconds > seconds + SameTime) return keyframe.seconds;
    return empty() ? seconds : endSeconds();
}

// Needs at least one keyframe. With keyframes at 0, 2 and 6, a time of 3 gives from 1, to 2 and
// along 0.25 before easing. Before the first or from the last onward, both indices name the same
// keyframe, so the span is 0 and its values hold.
KeyframeTrack::Place KeyframeTrack::placeOf(double seconds) const {
    // The first keyframe after `seconds`.
    std::size_t to = std::size_t(
        std::upper_bound(keyframes.begin(), keyframes.end(), seconds,
                         [](double time, const Keyframe& other) { return time < other.seconds; }) -
        keyframes.begin());
    const std::size_t from = to == 0 ? 0 : to - 1;
    if (to == keyframes.size()) to = from;
    const double span = keyframes[to].seconds - keyframes[from].seconds;
    double along = span > 0 ? (seconds - keyframes[from].seconds) / span : 0;
    if (keyframes[from].ease == Easing::Smooth) along = easeInOut(along);
    return {from, to, along};
}

float KeyframeTrack::valueAt(const Place& place, const std::string& name, const std::string& label,
                             float missing) const {
    const float* a = valueLabelled(poseNamed(keyframes[place.from], name), label);
    // The earlier keyframe decides: a value found only in the later one still counts as missing.
    if (!a) return missing;
    return between(a, valueLabelled(poseNamed(keyframes[place.to], name), label), place.along);
}

void KeyframeTrack::pose(double seconds, const std::vector<Machine*>& machines) const {
    const Place place = placeOf(seconds);
    for (Machine* machine : machines) {
        const MachinePose* start = poseNamed(keyframes[place.from], machine->name);
        // A machine without a pose in the earlier keyframe keeps its current parameters, as does a
        // single parameter whose label is not found there.
        if (!start) continue;
        const MachinePose* end = poseNamed(keyframes[place.to], machine->name);
        for (std::size_t i = 0; i < machine->parameters.size(); ++i) {
            const float* a = valueLabelled(start, machine->parameterNames[i]);
            if (a)
                machine->parameters[i] =
                    between(a, valueLabelled(end, machine->parameterNames[i]), place.along);
        }
    }
}
