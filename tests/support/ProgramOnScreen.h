#ifndef MOUNDRY_TESTS_PROGRAMONSCREEN_H
#define MOUNDRY_TESTS_PROGRAMONSCREEN_H

#include "support/PrivateDisplay.h"
#include "support/ProgramRun.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The real program on a display of its own (openbox managing it when
// asked), run in a fresh folder of the test's, with a home there in which
// no ~/.local/share, config or cache exists yet (as the toolkit's file
// chooser finds a new user's): the set-up of the tests that drive the
// program's dialogs. The folder goes at the end, and the program with it
// if it still runs.
class ProgramOnScreen {
public:
    // `name` names the folder ("moundry-NAME-PID").
    ProgramOnScreen(bool windowManager, const std::string& name);
    ~ProgramOnScreen();
    ProgramOnScreen(const ProgramOnScreen&) = delete;
    ProgramOnScreen& operator=(const ProgramOnScreen&) = delete;

    // Copies the example site `name` into the folder; returns its path.
    std::filesystem::path copyExample(const std::string& name) const;

    // Starts the program with `arguments`, waits up to 30 s for its window
    // titled `title`, then a second for it to be placed and drawn. 0 when
    // the window did not come.
    XWindow start(const std::vector<std::string>& arguments, const std::string& title);

    // Opens `site` through the window's Open Site chooser (Ctrl+O), typing
    // its whole name; false when the chooser did not come.
    bool openThroughChooser(XWindow window, const std::filesystem::path& site) const;

    // Waits for the program to end; with `kill`, ends it first (SIGKILL).
    ProgramRun finish(bool kill = false);

    PrivateDisplay screen;
    const std::filesystem::path folder;

private:
    pid_t program = -1;
};

#endif
