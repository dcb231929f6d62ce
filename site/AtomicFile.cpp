#include "site/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
    // The superuser passes every access check: a file no one may write is
    // refused by its mode.
    if (exists && (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) failWith(path, EACCES);

    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder);
    std::string pattern = folder + "/" + TemporaryPrefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) failWith(path, errno);
    const std::string temporary(name.data());
    // Held until the file is closed: a temporary file nobody holds was left
    // by a save that never finished.
    ::flock(fd, LOCK_EX);

    int error = writeAll(fd, bytes);
    // The file replaced keeps its owner and group. Where they cannot be
    // given (another user's file, saved by one who is not the superuser),
    // the save is refused rather than taking the file from its owner; a
    // group the saver is not in is the one thing let go.
    if (!error && exists && ::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
        existing.st_uid != ::geteuid()) {
        ::close(fd);
        ::unlink(temporary.c_str());
        failWith(path, "the file belongs to another user, and a save would take it from them");
    }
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
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

bool isTemporaryName(const std::string& name) {
    const std::size_t prefix = std::strlen(TemporaryPrefix);
    if (name.size() != prefix + 6 || name.compare(0, prefix, TemporaryPrefix) != 0) return false;
    for (std::size_t i = prefix; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

void removeStaleTemporaries(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name)) continue;
        const std::string name = folder + "/" + entry->d_name;
        const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        // Only a regular file nobody holds, older than the moment between a
        // save making its file and taking hold of it.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime >= StaleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(name.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
