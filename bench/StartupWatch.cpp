// Starts a program and watches its start on the X display: the time until
// its window (found by its title) is mapped, the time until a pixel of the
// window shows the colour asked for (the first frame), and the process's peak
// resident memory a second after that. It looks once a millisecond with
// XGetImage of that one pixel, so a look costs well under a millisecond
// rather than the tens that a process started per look takes.
//
// Usage: moundry_startup_watch TITLE X Y RRGGBB TOLERANCE TIMEOUT_MS [--maps FILE] -- COMMAND [ARGUMENT...]
// Prints "MAPPED_MS FIRST_FRAME_MS PEAK_KIB" and exits 0; exits 1 when no
// frame was seen within TIMEOUT_MS or the program ended first, 2 on bad
// arguments or no display. With --maps the program's /proc/PID/maps at the
// first frame is copied to FILE (which libraries it has loaded by then).
// The program is ended with SIGTERM afterwards.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool readFailed = false;

int noteError(Display*, XErrorEvent*) {
    readFailed = true;
    return 0;
}

// A viewable window under `parent` (at any depth) titled `title`, or 0.
Window findWindow(Display* display, Window parent, const char* title) {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name && std::strcmp(name, title) == 0 &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
        if (name) XFree(name);
        if (!found) found = findWindow(display, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

// One channel (0-255) of a pixel, from the image's mask for that channel.
int channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    return int(((pixel & mask) >> shift) * 255 / top);
}

// True when the window's pixel at (x, y) is within `tolerance` of the colour
// in every channel; false also when the window cannot be read yet.
bool showsColour(Display* display, Window window, int x, int y, const int colour[3],
                 int tolerance) {
    readFailed = false;
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    XSync(display, False);
    if (!image || readFailed) {
        if (image) XDestroyImage(image);
        return false;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const int seen[3] = {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                         channel(pixel, image->blue_mask)};
    XDestroyImage(image);
    for (int i = 0; i < 3; ++i)
        if (std::abs(seen[i] - colour[i]) > tolerance) return false;
    return true;
}

// A field of /proc/PID/status in KiB (VmHWM, VmRSS), or 0.
long statusKib(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atol(line.c_str() + prefix.size());
    return 0;
}

void copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from);
    std::ofstream out(to);
    out << in.rdbuf();
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    int next = 7;
    const char* mapsFile = nullptr;
    if (argc > next + 1 && std::strcmp(argv[next], "--maps") == 0) {
        mapsFile = argv[next + 1];
        next += 2;
    }
    if (argc < next + 2 || std::strcmp(argv[next], "--") != 0) {
        std::fprintf(stderr,
                     "usage: %s TITLE X Y RRGGBB TOLERANCE TIMEOUT_MS [--maps FILE] -- COMMAND "
                     "[ARGUMENT...]\n",
                     argv[0]);
        return 2;
    }
    const char* title = argv[1];
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const unsigned long rgb = std::strtoul(argv[4], nullptr, 16);
    const int colour[3] = {int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff)};
    const int tolerance = std::atoi(argv[5]);
    const double timeout = std::atof(argv[6]);
    char** command = argv + next + 1;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(noteError);
    if (findWindow(display, DefaultRootWindow(display), title)) {
        std::fprintf(stderr, "%s: a window titled \"%s\" is already open\n", argv[0], title);
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    // 1. The window mapped, then 2. its pixel showing the colour.
    Window window = 0;
    double mapped = -1, drawn = -1;
    int status = 0;
    while (drawn < 0) {
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s: %s ended before its first frame\n", argv[0], command[0]);
            return 1;
        }
        if (millisecondsSince(start) > timeout) break;
        if (!window) {
            window = findWindow(display, DefaultRootWindow(display), title);
            if (window) mapped = millisecondsSince(start);
        }
        if (window && showsColour(display, window, x, y, colour, tolerance))
            drawn = millisecondsSince(start);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (drawn >= 0 && mapsFile) copyFile("/proc/" + std::to_string(child) + "/maps", mapsFile);
    // 3. The peak memory, a second on. The kernel brings VmHWM up to date
    // only now and then, so the current VmRSS can be the higher of the two.
    long peak = 0;
    if (drawn >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        peak = std::max(statusKib(child, "VmHWM"), statusKib(child, "VmRSS"));
    }
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
    // The server takes the window away when the connection goes: wait for
    // that, so the next start does not find this one's window.
    const auto ended = std::chrono::steady_clock::now();
    while (findWindow(display, DefaultRootWindow(display), title) &&
           millisecondsSince(ended) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (drawn < 0) {
        std::fprintf(stderr, "%s: no frame within %.0f ms\n", argv[0], timeout);
        return 1;
    }
    std::printf("%.1f %.1f %ld\n", mapped, drawn, peak);
    return 0;
}
