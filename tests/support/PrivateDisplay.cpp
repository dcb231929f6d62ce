/*
 * Runs an X server, and openbox when asked, as child processes, and works the windows on it
 * through Xlib: finding them by title, sending them events and reading their pixels back. The
 * constructor starts the server, learns its display number through a pipe, connects, and only then
 * starts the window manager. A step that fails fills `failure` and ends the constructor, so look
 * at that before using `display`. The free functions take the connection as an argument and rely
 * on the error handler the constructor installs for the whole process.
 */
#include "support/PrivateDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Windows come and go while the test looks: a window gone between listing
// and asking is no error (Xlib's own handler would end the test program).
int ignoreXErrors(Display*, XErrorEvent*) {
    // Xlib ignores this value. A failed request now shows only in what its call returns, such as 0
    // from XQueryTree.
    return 0;
}

// Starts a program with DISPLAY set (when `display` is not empty); it ends
// with the test program, however that ends.
pid_t startWithDisplay(const std::vector<std::string>& words, const std::string& display,
                       int keepFd = -1) {
    // Both processes go on from here. The parent gets the child's id, or -1 when the fork failed,
    // which end() passes over.
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Set in the child only; the test program keeps its own DISPLAY.
        if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        // The child would otherwise inherit the test program's open files and connections and hold
        // them open. `keepFd` spares the one descriptor it has to write to.
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd) ::close(fd);
        std::vector<char*> argv;
        // Looping by reference matters: the pointers lead into `words`, which lives until execvp,
        // while a copied string would be gone after its turn.
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

void end(pid_t& child) {
    // kill() takes 0 and negative ids as process groups or every process it may signal, so an id
    // that names no child must not reach it.
    if (child <= 0) return;
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    // Makes a second call do nothing, as the id may by now belong to another process.
    child = -1;
}

// A window manager following the EWMH convention sets this property on the root window once it
// runs. One item of type WINDOW is asked for, so a count of 1 means the property is there with the
// right type.
bool managed(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                       &format, &count, &left, &data);
    if (data) XFree(data);
    return count == 1;
}

// Searches depth first and tests a window before its children, so of two nested windows with the
// same title the outer one is returned.
Window findUnder(Display* display, Window top, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, top, &name) && name) {
        const bool found = title == name;
        XFree(name);
        if (found) return top;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // A window that closed during the search counts as not found, and the search goes on with its
    // siblings.
    if (!XQueryTree(display, top, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findUnder(display, children[i], title);
    if (children) XFree(children);
    return found;
}

}  // namespace

PrivateDisplay::PrivateDisplay(bool windowManager) {
    XSetErrorHandler(ignoreXErrors);
    // Xvfb takes a free display number itself and says which.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        failure = "no pipe";
        return;
    }
    // The server gets the pipe's write end by number, so that descriptor must stay open in the
    // child; hence it is also passed as `keepFd`.
    server = startWithDisplay({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp", "-noreset"},
                              "", pipeFds[1]);
    ::close(pipeFds[1]);
    // The parent closes its own write end before reading. Otherwise a server that died without
    // writing would leave the read waiting for ever instead of ending it with an empty number.
    // "99" and a newline give display ":99".
    std::string number;
    char c = 0;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    if (number.empty()) {
        failure = "Xvfb did not start";
        return;
    }
    name = ":" + number;
    display = XOpenDisplay(name.c_str());
    if (!display) {
        failure = "cannot open " + name;
        return;
    }
    if (!windowManager) return;
    manager = startWithDisplay({"openbox", "--sm-disable"}, name);
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (!managed(display) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Asks once more after the wait, so a manager that came up just at the deadline still counts.
    if (!managed(display)) failure = "openbox did not start (is it installed?)";
}

PrivateDisplay::~PrivateDisplay() {
    // The connection closes while the server still runs, since Xlib ends the whole program when it
    // finds a connection broken. The manager, itself a client of the server, goes before it.
    if (display) XCloseDisplay(display);
    end(manager);
    end(server);
}

XWindow findNamedWindow(XDisplay* display, const std::string& title) {
    return findUnder(display, DefaultRootWindow(display), title);
}

XWindow waitForNamedWindow(XDisplay* display, const std::string& title, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    // With `seconds` at 0 or below the loop never runs, and the result is 0 even if the window is
    // there.
    while (Clock::now() < until) {
        if (const Window window = findNamedWindow(display, title)) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

void sendKey(XDisplay* display, XWindow window, unsigned long keysym, unsigned state) {
    for (int type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.time = CurrentTime;
        event.xkey.x = event.xkey.y = 10;
        event.xkey.same_screen = True;
        event.xkey.state = state;
        // The event carries a key's code, not its symbol; the receiver works the symbol out again
        // from the code and `state`.
        event.xkey.keycode = XKeysymToKeycode(display, keysym);
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    // Xlib buffers requests, so without this the events could wait here until some later call.
    XFlush(display);
}

void sendClose(XDisplay* display, XWindow window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

void sendText(XDisplay* display, XWindow window, const std::string& text) {
    for (char c : text) {
        const char name[2] = {c, '\0'};
        // Letters and digits are their own keysym names, but punctuation goes by words such as
        // "slash", so those four are set by hand below. The underscore shares the minus key and
        // needs Shift.
        KeySym keysym = XStringToKeysym(name);
        if (c == '/') keysym = XK_slash;
        if (c == '.') keysym = XK_period;
        if (c == '-') keysym = XK_minus;
        if (c == '_') keysym = XK_underscore;
        sendKey(display, window, keysym, c == '_' ? ShiftMask : 0);
    }
}

ScreenPicture screenOver(XDisplay* display, XWindow window) {
    ScreenPicture picture;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return picture;
    Window child = 0;
    // Finds the window's corner in root coordinates, because the picture is taken from the root
    // window and so includes anything lying over this one.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &picture.x, &picture.y,
                          &child);
    picture.width = attributes.width;
    picture.height = attributes.height;
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), picture.x, picture.y,
                  unsigned(picture.width), unsigned(picture.height), AllPlanes, ZPixmap);
    // The X server refuses an area that reaches beyond the screen. The picture then has its place
    // and size but no pixels.
    if (!image) return picture;
    for (int y = 0; y < picture.height; ++y) {
        // Rows in the image may be padded, so each starts at a multiple of bytes_per_line, and
        // only width * 4 bytes of it are kept: 1200 for a width of 300.
        const unsigned char* row =
            reinterpret_cast<const unsigned char*>(image->data) + y * image->bytes_per_line;
        picture.pixels.insert(picture.pixels.end(), row, row + picture.width * 4);
    }
    XDestroyImage(image);
    return picture;
}

void exposeAll(XDisplay* display, XWindow window) {
    // A width and height of 0 reach to the window's far edges, and True asks for the Expose event.
    // Clearing a window does not expose its children, hence the recursion.
    XClearArea(display, window, 0, 0, 0, 0, True);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
        for (unsigned i = 0; i < count; ++i) exposeAll(display, children[i]);
    if (children) XFree(children);
    XFlush(display);
}
