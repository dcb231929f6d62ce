#ifndef MOUNDRY_SCENE_SITESTATE_H
#define MOUNDRY_SCENE_SITESTATE_H

#include "render/PlanSight.h"
#include "render/Quaternion.h"
#include "scene/Keyframe.h"
#include "scene/MachinePose.h"
#include "scene/PlanSettings.h"
#include "scene/Rock.h"

#include <string>
#include <vector>

// The world camera as a site file keeps it: the orientation shown, the
// distance in front of the eye and the eye-space pan.
struct CameraPose {
    Quaternion rotation;
    float distance = 0;
    float panX = 0;
    float panY = 0;
    // The world point the camera turns about: the origin unless a framing
    // moved it.
    float centreX = 0;
    float centreY = 0;
    float centreZ = 0;
};

// Everything a user sets up on the site, apart from the window: every
// machine's parameters, the rocks, the chosen machine, the viewpoint, the
// world camera, the keyframes, and the unit, the site's place on the ground
// and the drawings' paper. Taken from the window and given back to it
// in one step.
struct SiteState {
    enum Viewpoint { World, Chase, Driver };

    std::vector<MachinePose> machines;
    std::vector<Rock> rocks;
    std::string selected;  // empty: no machine chosen
    Viewpoint viewpoint = World;
    CameraPose camera;
    std::vector<Keyframe> keyframes;  // in rising time
    PlanSettings plan;
    PlanSight planSight;  // the plan view, when shown
};

// Equal when every value is the same bit for bit (so -0 differs from 0).
bool operator==(const SiteState& a, const SiteState& b);
bool operator!=(const SiteState& a, const SiteState& b);

#endif
