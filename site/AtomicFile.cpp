#include "site/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

[[noreturn]] void failWith(const std::string& path, const std::string& reason) {
    throw std::runtime_error("cannot write " + path + ": " + reason);
}

[[noreturn]] void failWith(const std::string& path, int error) {
    failWith(path, std::strerror(error));
}

// Writes every byte, retrying short writes; returns 0 or the error number.
int writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += std::size_t(n);
    }
    return 0;
}

}  // namespace

void writeFileAtomically(const std::string& path, const std::string& bytes) {
    // A name that is a link is saved through: the file it points to gets the
    // bytes and the link stays a link.
    std::string target = path;
    struct stat link;
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) failWith(path, errno);
        target = resolved;
        std::free(resolved);
    }
    // The rename would replace whatever has the name: refuse what is not a
    // file the user may write. A folder, a device or a pipe is no file to
    // save over, and a write-protected file keeps its protection.
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) failWith(path, EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) failWith(path, "not a regular file");
    if (exists && ::access(target.c_str(), W_OK) != 0) failWith(path, errno);

    std::string pattern = folderOf(target) + "/.moundry-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) failWith(path, errno);
    const std::string temporary(name.data());

    int error = writeAll(fd, bytes);
    // An existing file keeps its permissions; a new one gets the usual ones.
    if (!error) {
        mode_t mode = 0666;
        if (exists) {
            mode = existing.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode &= ~mask;
        }
        if (::fchmod(fd, mode) != 0) error = errno;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        failWith(path, error);
    }
    // The rename itself reaches the disk when the folder is flushed.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
