#ifndef MOUNDRY_TESTS_CHILDRUN_H
#define MOUNDRY_TESTS_CHILDRUN_H

#include <functional>
#include <initializer_list>
#include <string>

// How a child process ended: its exit status, or the signal that ended it,
// or that it was still running after the time allowed (then it is killed).
struct Outcome {
    bool finished = false;
    int exitStatus = -1;
    int signal = 0;
};

std::string describe(const Outcome& outcome);

// Runs `body` in a forked child, after closing the descriptors in `closed`,
// and returns how the child ended. The body's result is the child's exit
// status.
Outcome runChild(std::initializer_list<int> closed, const std::function<int()>& body);

#endif
