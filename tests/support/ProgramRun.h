#ifndef MOUNDRY_TESTS_PROGRAMRUN_H
#define MOUNDRY_TESTS_PROGRAMRUN_H

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// How a run of the program ended: its exit status (-1 when a signal ended
// it) and what it wrote to standard output and standard error, and the
// signal that ended it (0 when it exited).
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
    int signal = 0;
};

// Runs the program with these arguments, its standard output and error each
// caught in a file in `folder`, in this process's environment with
// XDG_STATE_HOME set to `folder`/state (where it keeps unsaved work) and
// changed by `environment`: "NAME=value" sets a variable, a bare "NAME"
// removes it ("DISPLAY": no display).
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& environment = {});

// The same in two halves, for a test that acts while the program runs:
// starts it, and waits for the program started to end.
pid_t startProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                   const std::vector<std::string>& environment = {});
ProgramRun finishProgram(pid_t program, const std::filesystem::path& folder);

// The whole content of a file (empty when it cannot be read).
std::string readFile(const std::filesystem::path& path);

#endif
