#ifndef MOUNDRY_TESTS_PROGRAMRUN_H
#define MOUNDRY_TESTS_PROGRAMRUN_H

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The program run to its end: how it ended and what it printed.
struct ProgramRun {
    int status;  // the exit status, or -1 when a signal ended it
    int signal;  // the signal that ended it, or 0
    std::string out;
    std::string err;
};

// The program started with these arguments under the current display, in
// `folder`, its standard output and error each caught in a file there
// ("stdout", "stderr").
pid_t startProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder);
// Waits for a program startProgram started.
ProgramRun finishProgram(pid_t program, const std::filesystem::path& folder);
// Both in one.
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder);

// The whole file's bytes ("" when it cannot be read).
std::string fileBytes(const std::filesystem::path& path);

#endif
