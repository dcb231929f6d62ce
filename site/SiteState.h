#ifndef MOUNDRY_SITE_SITESTATE_H
#define MOUNDRY_SITE_SITESTATE_H

#include "app/Rock.h"
#include "render/Quaternion.h"

#include <string>
#include <utility>
#include <vector>

class Machine;
class MoundryWindow;

// One machine's pose as a site file keeps it: the machine's name and its
// parameters by label, in the machine's own order.
struct MachinePose {
    std::string name;
    std::vector<std::pair<std::string, float>> parameters;
};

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
// world camera and the keyframes. Captured from a window and put back in one
// step.
struct SiteState {
    enum Viewpoint { World, Chase, Driver };

    std::vector<MachinePose> machines;
    std::vector<Rock> rocks;
    std::string selected;  // empty: no machine chosen
    Viewpoint viewpoint = World;
    CameraPose camera;
    std::vector<Keyframe> keyframes;  // in rising time
};

// The machine's pose as it stands now, every parameter by its label.
MachinePose poseOf(const Machine& machine);

// Equal when every value is the same bit for bit (so -0 differs from 0).
bool operator==(const SiteState& a, const SiteState& b);
bool operator!=(const SiteState& a, const SiteState& b);

// The site the window shows now.
SiteState captureSite(const MoundryWindow& window);

// Shows `site` in the window: machines and parameters by name and label (the
// caller has checked that they all exist), the rocks, the chosen machine on
// the list and the sliders, the viewpoint button and the world camera, then
// one redraw.
void restoreSite(MoundryWindow& window, const SiteState& site);

#endif
