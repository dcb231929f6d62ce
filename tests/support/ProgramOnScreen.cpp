/*
 * Runs the real program as a child process on a private display and drives it with key events. The
 * constructor prepares the folder and home that start hands to the program, openThroughChooser
 * types into its windows, and finish collects the run and resets the process id. The destructor
 * reads that id to tell whether a program is left to end.
 */
#include "support/ProgramOnScreen.h"

// After GoogleTest's headers (by ProgramRun's users), whose names Xlib's
// macros (None) would replace.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

ProgramOnScreen::ProgramOnScreen(bool windowManager, const std::string& name)
    : screen(windowManager),
      folder(fs::temp_directory_path() / ("moundry-" + name + "-" + std::to_string(::getpid()))) {
    // Clears what an earlier process with the same id may have left under this name.
    fs::remove_all(folder);
    fs::create_directories(folder / "home");
}

ProgramOnScreen::~ProgramOnScreen() {
    // The program ends before the folder it runs in is removed. The test on the id matters too, as
    // kill with -1 signals every process it may.
    if (program > 0) finish(true);
    fs::remove_all(folder);
}

fs::path ProgramOnScreen::copyExample(const std::string& name) const {
    const fs::path site = folder / name;
    fs::copy_file(fs::path(MOUNDRY_EXAMPLES_DIR) / name, site);
    return site;
}

XWindow ProgramOnScreen::start(const std::vector<std::string>& arguments,
                               const std::string& title) {
    program = startProgram(arguments, folder,
                           {"DISPLAY=" + screen.name, "HOME=" + (folder / "home").string(),
                            "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"});
    const XWindow window = waitForNamedWindow(screen.display, title, 30);
    if (window) pause(1.0);
    return window;
}

bool ProgramOnScreen::openThroughChooser(XWindow window, const fs::path& site) const {
    sendKey(screen.display, window, XK_o, ControlMask);
    const XWindow chooser = waitForNamedWindow(screen.display, "Open Site", 30);
    if (!chooser) return false;
    pause(1.0);  // its folder listed
    // GTK's chooser opens its place for a typed name on the first "/".
    sendText(screen.display, chooser, "/");
    pause(0.5);
    // The leading "/" is already typed, so /tmp/a goes in as tmp/a.
    sendText(screen.display, chooser, site.string().substr(1));
    pause(0.5);
    sendKey(screen.display, chooser, XK_Return);
    return true;
}

ProgramRun ProgramOnScreen::finish(bool kill) {
    if (kill) ::kill(program, SIGKILL);
    const ProgramRun run = finishProgram(program, folder);
    program = -1;
    return run;
}
