#ifndef MOUNDRY_MOTION_KEYFRAMETRACK_H
#define MOUNDRY_MOTION_KEYFRAMETRACK_H

#include "scene/Keyframe.h"

#include <vector>

class Machine;

// The site's keyframed motion: keyframes in rising time. Between two
// keyframes every parameter goes linearly in time from the one value to the
// next; a machine or parameter the later keyframe leaves out keeps its value.
class KeyframeTrack {
public:
    // The time between a keyframe added with add() and the one before.
    static constexpr double AddedKeyframeGap = 1;

    // Adds every machine's current pose as a keyframe one second after the
    // last one (at 0 on an empty track).
    void add(const std::vector<Machine*>& machines);
    void clear() { keyframes.clear(); }
    bool empty() const { return keyframes.empty(); }

    double startSeconds() const { return keyframes.front().seconds; }
    double endSeconds() const { return keyframes.back().seconds; }

    // Sets the parameters of each machine the keyframes name, by name and
    // label, to their values at `seconds`: the first keyframe's before it,
    // the last one's after it. The track must not be empty.
    void pose(double seconds, const std::vector<Machine*>& machines) const;

    std::vector<Keyframe> keyframes;
};

#endif
