/*
 * Runs a function in a forked child, so that a crash or hang there ends the child and not the test
 * program, then turns the child's wait status into an Outcome that describe() puts in words.
 */
#include "support/ChildRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

std::string describe(const Outcome& outcome) {
    if (!outcome.finished) return "still running after the time allowed (hung)";
    if (outcome.signal) return "killed by signal " + std::to_string(outcome.signal);
    return "exit status " + std::to_string(outcome.exitStatus);
}

Outcome runChild(std::initializer_list<int> closed, const std::function<int()>& body) {
    // The child gets a copy of the stdio buffers and could print the same text again if they were
    // not emptied first.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        for (int descriptor : closed) close(descriptor);
        _exit(body());
    }
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Collects the killed child, so no zombie is left.
            waitpid(child, &status, 0);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.finished = true;
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
    return outcome;
}
