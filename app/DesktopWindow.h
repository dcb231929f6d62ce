#ifndef MOUNDRY_APP_DESKTOPWINDOW_H
#define MOUNDRY_APP_DESKTOPWINDOW_H

class MoundryWindow;

// The main window as a desktop program's window: the class the desktop
// entry names, the program's icon, resizing down to MinWidth x MinHeight,
// and F11 for full screen. While the window grows, the site view takes every
// extra pixel and the control panel keeps its size at the right edge.

constexpr int MinWidth = 400;
constexpr int MinHeight = 600;

// The window's class, which the desktop entry's StartupWMClass matches.
constexpr const char* WindowClass = "moundry";

// Sets the class, the icon and the size limits; called before the window is
// first shown.
void makeDesktopWindow(MoundryWindow* window);

// Places the view and the panel for the window's current size.
void layOutSiteWindow(MoundryWindow* window);

#endif
