#ifndef MOUNDRY_MOTION_MOTIONKEYS_H
#define MOUNDRY_MOTION_MOTIONKEYS_H

class MoundryWindow;

// The key that plays and pauses the keyframes; every other key press stops
// the playback (see MoundryWindow::handle).
constexpr int PlayKey = 'p';

// Binds the keyframes' keys in the window's key table: K adds every
// machine's pose as a keyframe, Shift+K removes every keyframe (each an
// undoable step), P plays the keyframes once and Shift+P in a loop, and
// either pauses while they play.
void addMotionKeys(MoundryWindow* window);

#endif
