// Runs one command that acts on a window (an xdotool line) and waits until
// the window's picture differs from the picture before it, so a script can
// tell that the program answered the action and how long the picture took;
// then waits until the picture has settled (no change for QUIET_MS), so the
// next action starts from a picture with nothing left to draw.
//
// Usage: moundry_picture_watch [--settle-only] WINDOW TIMEOUT_MS QUIET_MS COMMAND [ARGUMENT...]
// Prints the milliseconds from the command's end to the first changed
// picture (0 when it changed while the command ran) and exits 0; exits 1
// when the picture did not change within TIMEOUT_MS, 2 when the command
// failed, 3 when the window cannot be read. With --settle-only no change is
// needed: it only waits for the picture to settle (at most TIMEOUT_MS).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

bool readFailed = false;

int noteError(Display*, XErrorEvent*) {
    readFailed = true;
    return 0;
}

// The window's pixels as a byte string; empty when the window cannot be read.
std::vector<char> picture(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    XSync(display, False);
    if (!image || readFailed) return {};
    std::vector<char> pixels(image->data,
                             image->data + std::size_t(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return pixels;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool settleOnly = argc > 1 && std::strcmp(argv[1], "--settle-only") == 0;
    if (settleOnly) ++first;
    if (argc < first + 4) {
        std::fprintf(stderr,
                     "usage: %s [--settle-only] WINDOW TIMEOUT_MS QUIET_MS COMMAND [ARGUMENT...]\n",
                     argv[0]);
        return 2;
    }
    const Window window = Window(std::strtoul(argv[first], nullptr, 0));
    const double timeout = std::atof(argv[first + 1]);
    const double quiet = std::atof(argv[first + 2]);
    char** command = argv + first + 3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 3;
    }
    XSetErrorHandler(noteError);
    std::vector<char> shown = picture(display, window);
    if (shown.empty()) return 3;

    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 2;

    // 1. The first changed picture.
    const auto sent = std::chrono::steady_clock::now();
    double answered = -1;
    while (!settleOnly) {
        std::vector<char> now = picture(display, window);
        const double elapsed = millisecondsSince(sent);
        if (now.empty()) return 3;
        if (now != shown) {
            answered = elapsed;
            shown.swap(now);
            break;
        }
        if (elapsed > timeout) return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // 2. No change for the quiet time (or the time allowed is up).
    auto lastChange = std::chrono::steady_clock::now();
    while (millisecondsSince(lastChange) < quiet && millisecondsSince(sent) < timeout) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::vector<char> now = picture(display, window);
        if (now.empty()) return 3;
        if (now != shown) {
            shown.swap(now);
            lastChange = std::chrono::steady_clock::now();
        }
    }
    if (!settleOnly) std::printf("%.1f\n", answered);
    return 0;
}
