// The standard descriptors at start-up, each case in a child process started
// the way a shell would start the program, with some of them closed.

#include "app/StandardStreams.h"

#include "support/ChildRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

bool isDevNull(int descriptor) {
    struct stat opened, devNull;
    return fstat(descriptor, &opened) == 0 && stat("/dev/null", &devNull) == 0 &&
           S_ISCHR(opened.st_mode) && opened.st_rdev == devNull.st_rdev;
}

}  // namespace

TEST(StandardStreams, ClosedDescriptorsAreOpenedOnDevNullAndOpenOnesKept) {
    const std::vector<std::vector<int>> cases = {{0}, {1}, {2}, {1, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : cases) {
        std::string name;
        for (int descriptor : closed) name += std::to_string(descriptor) + " ";
        const Outcome outcome = runChild({}, [&] {
            struct stat before[3];
            for (int descriptor = 0; descriptor < 3; ++descriptor)
                fstat(descriptor, &before[descriptor]);
            for (int descriptor : closed) close(descriptor);
            if (!prepareStandardStreams()) return 1;
            for (int descriptor = 0; descriptor < 3; ++descriptor) {
                bool wasClosed = false;
                for (int c : closed) wasClosed = wasClosed || c == descriptor;
                struct stat now;
                if (fstat(descriptor, &now) != 0) return 2;
                if (wasClosed && !isDevNull(descriptor)) return 3;
                if (!wasClosed && (now.st_ino != before[descriptor].st_ino ||
                                   now.st_dev != before[descriptor].st_dev))
                    return 4;
            }
            // Standard input reads, the others write.
            if ((fcntl(0, F_GETFL) & O_ACCMODE) == O_WRONLY) return 5;
            if ((fcntl(1, F_GETFL) & O_ACCMODE) == O_RDONLY) return 6;
            // The next descriptor the program opens lies past the standard three.
            const int next = open("/dev/null", O_RDONLY);
            return next > 2 ? 0 : 7;
        });
        EXPECT_TRUE(outcome.finished && outcome.exitStatus == 0)
            << "closed " << name << ": " << describe(outcome);
    }
}
