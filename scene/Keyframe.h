#ifndef MOUNDRY_SCENE_KEYFRAME_H
#define MOUNDRY_SCENE_KEYFRAME_H

#include "scene/MachinePose.h"

#include <vector>

// How the motion goes from one keyframe to the next: at a steady pace, or
// easing out of the first keyframe and into the next.
enum class Easing { Linear, Smooth };

// One keyframe of the site's motion: when it is reached, in seconds, every
// machine's pose then, in the same form as the site's machines, and the
// easing of the motion from it to the next keyframe.
struct Keyframe {
    double seconds;
    std::vector<MachinePose> machines;
    Easing ease = Easing::Linear;
};

#endif
