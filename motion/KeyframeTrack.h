#ifndef MOUNDRY_MOTION_KEYFRAMETRACK_H
#define MOUNDRY_MOTION_KEYFRAMETRACK_H

#include "scene/Keyframe.h"

#include <cstddef>
#include <string>
#include <vector>

class Machine;

// The site's keyframed motion: keyframes in rising time. Between two
// keyframes every parameter goes from the one value to the next, linearly in
// time or eased in and out as the earlier keyframe says; a machine or
// parameter the later keyframe leaves out keeps its value. Every edit keeps
// the times finite and rising.
class KeyframeTrack {
public:
    // The time between a keyframe added with add() and the one before.
    static constexpr double AddedKeyframeGap = 1;
    // The least time between two keyframes that an edit leaves: a moved
    // keyframe stops this far from its neighbours.
    static constexpr double SmallestGap = 0.001;
    // Times an edit may give a keyframe, as far as a site file keeps them.
    static constexpr double LatestSeconds = 1e6;
    // Two times this close are one keyframe's time (K at a keyframe's time
    // replaces it).
    static constexpr double SameTime = 1e-6;
    static constexpr std::size_t None = std::size_t(-1);

    // Adds every machine's current pose as a keyframe one second after the
    // last one (at 0 on an empty track).
    void add(const std::vector<Machine*>& machines);
    void clear() { keyframes.clear(); }
    bool empty() const { return keyframes.empty(); }

    double startSeconds() const { return keyframes.front().seconds; }
    double endSeconds() const { return keyframes.back().seconds; }

    // Every machine's current pose as a keyframe at `seconds`: replaces the
    // keyframe at that time (keeping its easing) or inserts a new one, which
    // takes the easing of the segment it splits. Returns its index; None,
    // changing nothing, for a time that is not finite or beyond LatestSeconds.
    std::size_t put(double seconds, const std::vector<Machine*>& machines);
    // Moves keyframe `index` to `seconds`, stopped SmallestGap short of its
    // neighbours and within LatestSeconds; returns the time it took.
    double move(std::size_t index, double seconds);
    void remove(std::size_t index);
    // Switches the segment that keyframe `index` starts between linear and
    // smooth.
    void toggleEasing(std::size_t index);

    // The keyframe at `seconds` (within SameTime), or None.
    std::size_t keyframeAt(double seconds) const;
    // The time of the last keyframe before `seconds`, or of the first one
    // after it; `seconds` itself when there is none. For [ and ].
    double previousTime(double seconds) const;
    double nextTime(double seconds) const;

    // Where `seconds` falls: between keyframes `from` and `to` (the same one
    // before the first and after the last), `along` the way from 0 to 1 with
    // the segment's easing applied. The one interpolation that playback,
    // scrubbing, recording and the plots share.
    struct Place {
        std::size_t from, to;
        double along;
    };
    Place placeOf(double seconds) const;
    // The value of the parameter `label` of machine `name` at `place`, or
    // `missing` when the keyframes do not name it.
    float valueAt(const Place& place, const std::string& name, const std::string& label,
                  float missing) const;

    // The value `along` the way from `from` to `to`: how every parameter
    // goes between two keyframes, once `along` has its easing.
    static float blend(float from, float to, double along);

    // Sets the parameters of each machine the keyframes name, by name and
    // label, to their values at `seconds`: the first keyframe's before it,
    // the last one's after it. The track must not be empty.
    void pose(double seconds, const std::vector<Machine*>& machines) const;

    std::vector<Keyframe> keyframes;
};

// The smooth easing of a segment: from 0 to 1 with no speed at either end.
double easeInOut(double along);

#endif
