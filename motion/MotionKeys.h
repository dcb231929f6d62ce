#ifndef MOUNDRY_MOTION_MOTIONKEYS_H
#define MOUNDRY_MOTION_MOTIONKEYS_H

class SiteHost;

// The key that plays and pauses the keyframes.
constexpr int PlayKey = 'p';

// The keyframes' keys, on the host's KeyframeTrack, KeyframePlayer and
// EditHistory: K adds every machine's pose as a
// keyframe, Shift+K removes every keyframe (each an undo step, each
// said in a notice), P plays the keyframes once and Shift+P in a loop, and
// either pauses while they play. A playback, to its end, a pause or a stop,
// is one undo step. A change to the site (recorded, undone or
// redone) and a site opened stop the playback where it is; keys that change
// only what is shown do not.
class MotionKeys {
public:
    void attach(SiteHost& host);
};

#endif
