/*
 * Keeps unfinished output under a temporary name in the target's own folder, so that one rename
 * within a file system can put it in place. The constructor checks the target and creates the
 * file, a writer fills it, and commit() publishes it.
 */
#include "recording/PartialFile.h"

#include "site/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

void failToWrite(const std::string& target, const std::string& reason) {
    throw std::runtime_error("cannot write " + target + ": " + reason);
}

void failToWrite(const std::string& target, int error) {
    failToWrite(target, std::strerror(error));
}

std::string partialPattern(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // A folder of "/" adds nothing, so "/dig.webp" gives "/.moundry-dig.webp-XXXXXX" without a
    // doubled slash.
    return (folder == "/" ? "" : folder) + "/.moundry-" + name + "-XXXXXX";
}

PartialFile::PartialFile(const std::string& target) : target(target) {
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) failToWrite(target, EISDIR);
        if (!S_ISREG(existing.st_mode)) failToWrite(target, "not a regular file");
        // Checked here because rename() needs write permission on the folder only and would
        // replace a write-protected file.
        if (::access(target.c_str(), W_OK) != 0) failToWrite(target, errno);
    }
    const std::string pattern = partialPattern(target);
    // mkstemp() fills in the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = ::mkstemp(name.data());
    if (fd < 0) failToWrite(target, errno);
    partial = name.data();
    // The finished file gets the usual permissions, as any new file does.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

PartialFile::~PartialFile() {
    if (fd >= 0) ::close(fd);
    if (!committed) ::unlink(partial.c_str());
}

// The data is flushed before the rename so that the target's name does not reach the disk ahead of
// its contents. The first error is the one reported, and committed then stays false, so the
// destructor removes the partial file.
void PartialFile::commit() {
    int error = 0;
    if (::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    fd = -1;
    if (!error && ::rename(partial.c_str(), target.c_str()) != 0) error = errno;
    if (error) failToWrite(target, error);
    committed = true;
}
