/*
 * Compares two sites value by value, the test behind deciding whether a site has unsaved work.
 * Sizes and single values are checked first, so the loops over keyframes, machines and rocks start
 * only when the lists match in length. Floats are compared by their bytes throughout.
 */
#include "scene/SiteState.h"

#include <cstring>

namespace {

// A NaN equals another with the same bits, where == would make a site holding one differ from its
// own copy.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameKeyframe(const Keyframe& a, const Keyframe& b) {
    if (std::memcmp(&a.seconds, &b.seconds, sizeof a.seconds) != 0 || a.ease != b.ease ||
        a.machines.size() != b.machines.size())
        return false;
    // Indexing b by a's size stays in bounds because unequal sizes have already returned.
    for (size_t i = 0; i < a.machines.size(); ++i)
        if (!samePose(a.machines[i], b.machines[i])) return false;
    return true;
}

bool sameCamera(const CameraPose& a, const CameraPose& b) {
    return sameBits(a.rotation.x, b.rotation.x) && sameBits(a.rotation.y, b.rotation.y) &&
           sameBits(a.rotation.z, b.rotation.z) && sameBits(a.rotation.w, b.rotation.w) &&
           sameBits(a.distance, b.distance) && sameBits(a.panX, b.panX) &&
           sameBits(a.panY, b.panY) && sameBits(a.centreX, b.centreX) &&
           sameBits(a.centreY, b.centreY) && sameBits(a.centreZ, b.centreZ);
}

}  // namespace

bool operator==(const SiteState& a, const SiteState& b) {
    // A field added to SiteState needs a test in this operator, or a change to it alone would not
    // count as unsaved.
    if (a.machines.size() != b.machines.size() || a.rocks.size() != b.rocks.size() ||
        a.selected != b.selected || a.viewpoint != b.viewpoint || !sameCamera(a.camera, b.camera) ||
        a.keyframes.size() != b.keyframes.size() || a.plan != b.plan || a.planSight != b.planSight)
        return false;
    for (size_t i = 0; i < a.keyframes.size(); ++i)
        if (!sameKeyframe(a.keyframes[i], b.keyframes[i])) return false;
    for (size_t i = 0; i < a.machines.size(); ++i)
        if (!samePose(a.machines[i], b.machines[i])) return false;
    for (size_t i = 0; i < a.rocks.size(); ++i)
        if (!sameBits(a.rocks[i].x, b.rocks[i].x) || !sameBits(a.rocks[i].y, b.rocks[i].y) ||
            !sameBits(a.rocks[i].z, b.rocks[i].z))
            return false;
    return true;
}

bool operator!=(const SiteState& a, const SiteState& b) {
    return !(a == b);
}
