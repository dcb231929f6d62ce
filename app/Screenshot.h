#ifndef MOUNDRY_APP_SCREENSHOT_H
#define MOUNDRY_APP_SCREENSHOT_H

#include "picture/ViewPicture.h"

class CommandLine;
class MoundryWindow;
class SiteDisplay;

// For --screenshot and --record, before the main window is built. A picture of the
// view's own size is drawn in the shown window when an X display can be
// opened (the one -display named, or $DISPLAY); a picture of another size
// (--size), or any picture when there is no display, is drawn offscreen
// with the window never shown, so it is the same with a display and without
// one. For offscreen drawing the toolkit is made to measure text without a
// display, so the window can be built. Keeps Mesa from caching shaders in
// the user's home: --screenshot writes nothing but its picture.
void prepareScreenshot(const CommandLine& command);

// For --screenshot and --record, after prepareScreenshot: readies the view
// for commandPicture. With a display it shows the window and waits until the
// view is on the screen (false when it never is); without one it gives the
// window the size -geometry names.
bool prepareViewForPictures(MoundryWindow* window, CommandLine& command);
// The site view's picture (or a recording's frame) at the view's size or the
// one --size gives: the view's own frame when it is shown at that size,
// otherwise drawn at that size (see ViewPicture::draw).
ViewPicture commandPicture(SiteDisplay& view, const CommandLine& command,
                           ViewLayers::Frame frame = ViewLayers::Picture);

// For --screenshot, after prepareScreenshot: writes the site view's picture
// to the command's file, at the view's size or the one --size gives, and
// returns the exit status: 0, or 1 after printing why to standard error.
int writeScreenshot(MoundryWindow* window, CommandLine& command);

#endif
