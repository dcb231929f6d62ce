/*
 * Carries a site between disk and memory. Loading takes the bytes of a regular file up to a size
 * bound, lets SiteFormat::read turn them into a site, and adds the path to its errors and to its
 * list of clamped values. Saving runs the other way: SiteFormat::write makes the whole text first,
 * and writeFileAtomically is called only once that has succeeded.
 */
#include "site/SiteFile.h"

#include "site/AtomicFile.h"
#include "site/SiteFileError.h"
#include "site/SiteFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void failOpening(const std::string& path, const std::string& problem) {
    throw SiteFileError("", problem, path);
}

// The file's bytes, up to one past the size bound.
std::string readBytes(const std::string& path) {
    // O_NONBLOCK: opening a pipe that nobody writes to must not wait for a
    // writer. Only a regular file is read; a pipe or a device is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) failOpening(path, std::strerror(errno));
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        // close() may change errno, so the reason is kept before it.
        const int error = errno;
        ::close(fd);
        failOpening(path, std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        failOpening(path, S_ISDIR(info.st_mode) ? "is a folder, not a site file"
                                                : "is not a regular file, not a site file");
    }
    std::string bytes;
    char buffer[1 << 16];
    // Stops once past the bound, so a huge file is read at most one buffer (64 KiB) beyond
    // MaxFileBytes; a file of exactly that size takes one more read to find its end.
    while (bytes.size() <= SiteFormat::MaxFileBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            failOpening(path, std::strerror(error));
        }
        if (n == 0) break;
        bytes.append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (bytes.size() > SiteFormat::MaxFileBytes)
        failOpening(path, "larger than " + std::to_string(SiteFormat::MaxFileBytes >> 20) +
                              " MiB, more than any site file");
    return bytes;
}

}  // namespace

SiteState loadSiteFile(const std::string& path, const SiteState& start,
                       const ParameterLimits* limits, ParameterLimits::ClampedList* clamped) {
    const std::string text = readBytes(path);
    SiteState site;
    try {
        site = SiteFormat::read(text, start, limits, clamped);
    } catch (const SiteFileError& error) {
        throw error.inFile(path);
    }
    // SiteFormat::read sees only the text, so its notes have an empty file name until here.
    if (clamped)
        for (ParameterLimits::Clamped& value : clamped->noted) value.file = path;
    return site;
}

void saveSiteFile(const std::string& path, const SiteState& site) {
    std::string text;
    try {
        text = SiteFormat::write(site);
    } catch (const SiteFileError& error) {
        throw SiteFileError(error.location, "cannot be saved: " + error.problem, path);
    }
    try {
        writeFileAtomically(path, text);
    } catch (const std::runtime_error& error) {
        throw SiteFileError("", error.what());
    }
}
