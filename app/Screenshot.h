#ifndef MOUNDRY_APP_SCREENSHOT_H
#define MOUNDRY_APP_SCREENSHOT_H

class CommandLine;
class MoundryWindow;

// For --screenshot, before the main window is built. A picture of the
// view's own size is drawn in the shown window when an X display can be
// opened (the one -display named, or $DISPLAY); a picture of another size
// (--size), or any picture when there is no display, is drawn offscreen
// with the window never shown, so it is the same with a display and without
// one. For offscreen drawing the toolkit is made to measure text without a
// display, so the window can be built. Keeps Mesa from caching shaders in
// the user's home: --screenshot writes nothing but its picture.
void prepareScreenshot(const CommandLine& command);

// For --screenshot, after prepareScreenshot: writes the site view's picture
// to the command's file, at the view's size or the one --size gives, and
// returns the exit status: 0, or 1 after printing why to standard error.
int writeScreenshot(MoundryWindow* window, CommandLine& command);

#endif
