#ifndef MOUNDRY_TESTS_PROGRAMRUN_H
#define MOUNDRY_TESTS_PROGRAMRUN_H

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the program with these arguments, its standard output and error each
// caught in a file in `folder`: under the current display, or with none
// when `display` is false.
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, bool display = true);

// The whole of a file.
std::string readFile(const std::filesystem::path& path);

#endif
