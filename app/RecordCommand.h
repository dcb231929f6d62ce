#ifndef MOUNDRY_APP_RECORDCOMMAND_H
#define MOUNDRY_APP_RECORDCOMMAND_H

#include <string>

class CommandLine;
class MoundryWindow;

// For --record: records the window's keyframe track, from its first
// keyframe to its last, to the command's target and returns the exit
// status: 0, or 1 after saying why on standard error (no keyframes, a
// target that cannot be written, a failure while recording). Pictures are drawn
// as --screenshot draws them, at the size --size gives: in the shown window
// with a display, offscreen without one; a table draws none. While standard error is a
// terminal a progress line shows the frames done, the total and the time
// left. An interrupt (Ctrl+C, a hang-up, a termination) removes what was
// written and ends the program by that signal.
int recordMotion(MoundryWindow* window, CommandLine& command);

#endif
