#include "app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

bool isOpen(int descriptor) {
    return fcntl(descriptor, F_GETFD) != -1 || errno != EBADF;
}

}  // namespace

bool prepareStandardStreams() {
    bool reopened = true;
    // open() returns the lowest free descriptor, so reopening in order from
    // 0 fills exactly the closed ones among 0, 1 and 2.
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (isOpen(descriptor)) continue;
        const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != descriptor) {
            if (opened != -1) close(opened);
            reopened = false;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    return reopened;
}
