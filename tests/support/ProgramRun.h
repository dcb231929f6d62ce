#ifndef MOUNDRY_TESTS_PROGRAMRUN_H
#define MOUNDRY_TESTS_PROGRAMRUN_H

#include <filesystem>
#include <string>
#include <vector>

// How a run of the program ended: its exit status (-1 when a signal ended
// it) and what it wrote to standard output and standard error.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the program with these arguments, its standard output and error each
// caught in a file in `folder`, in this process's environment changed by
// `environment`: "NAME=value" sets a variable, a bare "NAME" removes it
// ("DISPLAY": no display).
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& environment = {});

// The whole content of a file (empty when it cannot be read).
std::string readFile(const std::filesystem::path& path);

#endif
