#ifndef MOUNDRY_MOTION_MOTIONKEYS_H
#define MOUNDRY_MOTION_MOTIONKEYS_H

class EditHistory;
class KeyframePlayer;
class KeyframeTrack;
class SiteHost;

// The key that plays and pauses the keyframes.
constexpr int PlayKey = 'p';

// Attaches the keyframes to the host: K adds every machine's pose as a
// keyframe, Shift+K removes every keyframe (each a step of `history`, each
// said in a notice), P plays the keyframes once and Shift+P in a loop, and
// either pauses while they play. A playback, to its end, a pause or a stop,
// is one step of `history`. A change to the site (recorded, undone or
// redone) and a site opened stop the playback where it is; keys that change
// only what is shown do not.
void attachMotion(SiteHost& host, EditHistory& history, KeyframeTrack& keyframes,
                  KeyframePlayer& player);

#endif
