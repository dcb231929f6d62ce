#include "clearance/ClearanceCheck.h"

#include "geometry/SiteShapes.h"
#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Every 1/100 s from the first keyframe to the last, and every keyframe.
std::vector<double> sampleTimes(const std::vector<Keyframe>& keyframes) {
    std::vector<double> times;
    const double start = keyframes.front().seconds, end = keyframes.back().seconds;
    const long steps = long(std::floor((end - start) * 100));
    for (long k = 0; k <= steps; ++k) times.push_back(start + double(k) / 100);
    for (const Keyframe& keyframe : keyframes) times.push_back(keyframe.seconds);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

// Whether every part of the machine stands exactly where it stood.
bool samePlace(const PosedMachine& now, const PosedMachine& then) {
    return std::memcmp(now.poses.data(), then.poses.data(), now.poses.size() * sizeof(RigidPose)) ==
           0;
}

}  // namespace

std::vector<PairCheck> checkSite(const std::vector<Machine*>& machines,
                                 const std::vector<Keyframe>& keyframes, SiteShapes& shapes) {
    std::vector<PairCheck> checks;
    for (std::size_t i = 0; i < machines.size(); ++i)
        for (std::size_t j = i + 1; j < machines.size(); ++j) {
            PairCheck check;
            check.first = i;
            check.second = j;
            check.least.distance = HUGE_VAL;
            checks.push_back(check);
        }

    KeyframeTrack track;
    track.keyframes = keyframes;
    const std::vector<double> times =
        track.empty() ? std::vector<double>{0} : sampleTimes(keyframes);
    // A pair is measured again only where one of its machines moved, and
    // only for a clearance below its least yet; once it clashes, it is done.
    std::vector<PosedMachine> before;
    for (double seconds : times) {
        if (!track.empty()) track.pose(seconds, machines);
        const std::vector<PosedMachine> posed = shapes.pose(machines);
        for (PairCheck& check : checks) {
            if (check.clashes ||
                (!before.empty() && samePlace(posed[check.first], before[check.first]) &&
                 samePlace(posed[check.second], before[check.second])))
                continue;
            // A later time takes the least only where it is nearer by more
            // than the distances' own error: where the machines come no
            // nearer, the first time stays. Surfaces that come to touch are
            // looked for however near the least is.
            const double nearer = check.least.distance - ClearanceAccuracy;
            const Clearance c = clearanceBetween(posed[check.first], posed[check.second],
                                                 nearer > 0 ? nearer : check.least.distance);
            if (c.distance < nearer) {
                check.least = c;
                check.leastSeconds = seconds;
            }
            if (c.clash) {
                check.clashes = true;
                check.clashSeconds = seconds;
                check.clashParts[0] = c.parts[0];
                check.clashParts[1] = c.parts[1];
            }
        }
        before = posed;
    }
    return checks;
}

bool underMargin(const PairCheck& check, const SiteUnit& unit, double margin) {
    return !check.clashes && margin >= 0 && check.least.distance < unit.toWorld(margin);
}

std::string checkLine(const PairCheck& check, const std::vector<Machine*>& machines, bool keyframed,
                      const SiteUnit& unit, double margin) {
    const std::string names = machines[check.first]->name + " " + machines[check.second]->name;
    char text[64];
    if (check.clashes) {
        std::string line = "clash " + names;
        if (keyframed) {
            std::snprintf(text, sizeof text, " at %.2f s", check.clashSeconds);
            line += text;
        }
        return line + ": " + check.clashParts[0] + " / " + check.clashParts[1];
    }
    const bool under = underMargin(check, unit, margin);
    std::string line =
        (under ? "clash " : "clearance ") + names + " " + unit.figure(check.least.distance);
    if (keyframed) {
        std::snprintf(text, sizeof text, " at %.2f s", check.leastSeconds);
        line += text;
    }
    if (under) line += ": under the margin of " + unit.format(unit.toWorld(margin));
    return line;
}
