#ifndef MOUNDRY_MOTION_MOTIONKEYS_H
#define MOUNDRY_MOTION_MOTIONKEYS_H

class EditHistory;
class KeyframePlayer;
class KeyframeTrack;
class SiteHost;

// The key that plays and pauses the keyframes; every other key press stops
// the playback.
constexpr int PlayKey = 'p';

// Attaches the keyframes to the host: K adds every machine's pose as a
// keyframe, Shift+K removes every keyframe (each a step of `history`), P
// plays the keyframes once and Shift+P in a loop, and either pauses while
// they play. Any other key and any change to the site stop the playback
// where it is.
void attachMotion(SiteHost& host, EditHistory& history, KeyframeTrack& keyframes,
                  KeyframePlayer& player);

#endif
