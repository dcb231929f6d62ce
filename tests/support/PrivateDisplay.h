#ifndef MOUNDRY_TESTS_PRIVATEDISPLAY_H
#define MOUNDRY_TESTS_PRIVATEDISPLAY_H

#include <sys/types.h>

#include <string>
#include <vector>

// Xlib's types by their own names, without Xlib's macros (its None would
// replace GoogleTest's).
struct _XDisplay;
using XDisplay = _XDisplay;
using XWindow = unsigned long;

// An X server of the test's own (Xvfb, one 1024 x 768 screen), with openbox
// managing its windows when asked, for a test that drives the real program
// where no other test's windows come and go. Both end with the object.
class PrivateDisplay {
public:
    explicit PrivateDisplay(bool windowManager);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Why it could not start ("" when it did).
    std::string failure;
    std::string name;  // ":N", for DISPLAY
    XDisplay* display = nullptr;

private:
    pid_t server = -1, manager = -1;
};

// The window named `title` on the display, looked for among every window
// (under a window manager the program's own window lies inside its frame);
// 0 when there is none.
XWindow findNamedWindow(XDisplay* display, const std::string& title);

// Waits up to `seconds` for that window; 0 when it did not come.
XWindow waitForNamedWindow(XDisplay* display, const std::string& title, double seconds);

// Sends a key press and release, with this modifier state (Xlib's masks),
// to the window.
void sendKey(XDisplay* display, XWindow window, unsigned long keysym, unsigned state = 0);

// Asks the window to close, as a window manager's close button does
// (WM_DELETE_WINDOW).
void sendClose(XDisplay* display, XWindow window);

// Types the text into the window, key by key (characters of the plain US
// layout: letters, digits, / . - _).
void sendText(XDisplay* display, XWindow window, const std::string& text);

// What the screen shows over the window, as the X server holds it (32 bits
// a pixel, row by row), and the window's place and size on the screen.
struct ScreenPicture {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<unsigned char> pixels;
};
ScreenPicture screenOver(XDisplay* display, XWindow window);

// Asks the X server to expose the window and every window inside it, so
// that each is drawn again whole.
void exposeAll(XDisplay* display, XWindow window);

#endif
