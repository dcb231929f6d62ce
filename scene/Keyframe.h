#ifndef MOUNDRY_SCENE_KEYFRAME_H
#define MOUNDRY_SCENE_KEYFRAME_H

#include "scene/MachinePose.h"

#include <vector>

// One keyframe of the site's motion: when it is reached, in seconds, and
// every machine's pose then, in the same form as the site's machines.
struct Keyframe {
    double seconds;
    std::vector<MachinePose> machines;
};

#endif
