/*
 * Writes each picture as a numbered PNG in a temporary folder, and moves the frames to the target
 * in finish(). The list of written names gives the next frame its number, and tells finish() what
 * to flush and move and the destructor what to delete.
 */
#include "recording/PngFramesWriter.h"

#include "recording/PartialFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// Errors name the recording's target, not the temporary path the user never chose.
void writeWhole(const std::string& path, const std::string& bytes, const std::string& target) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) failToWrite(target, errno);
    std::size_t done = 0;
    int error = 0;
    // write() may take only part of the bytes, so the loop goes on from what is done; a call
    // interrupted by a signal is simply tried again.
    while (done < bytes.size() && !error) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += std::size_t(n);
    }
    if (::close(fd) != 0 && !error) error = errno;
    if (error) failToWrite(target, error);
}

}  // namespace

std::string PngFramesWriter::frameName(int index) {
    // Five digits is a minimum width: index 7 gives frame-00007.png and index 100000 gives
    // frame-100000.png, which still fits.
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05d.png", index);
    return name;
}

// Trailing slashes go first, because partialPattern() takes the name after the last slash:
// "out/dig/" would leave it empty, while "out/dig" gives "dig". A lone "/" is kept.
PngFramesWriter::PngFramesWriter(const std::string& folder) : target(folder) {
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) {
        if (!S_ISDIR(existing.st_mode)) failToWrite(folder, "not a folder");
        // Adding entries to a folder takes both write and search permission.
        if (::access(target.c_str(), W_OK | X_OK) != 0) failToWrite(folder, errno);
    }
    const std::string pattern = partialPattern(target);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) failToWrite(folder, errno);
    partial = name.data();
    // The finished folder gets the usual permissions, as any new one does.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(partial.c_str(), 0777 & ~mask);
}

PngFramesWriter::~PngFramesWriter() {
    if (finished) return;
    for (const std::string& frame : written) ::unlink((partial + "/" + frame).c_str());
    ::rmdir(partial.c_str());
}

void PngFramesWriter::add(const RecordedFrame& frame) {
    const std::string name = frameName(int(written.size()));
    writeWhole(partial + "/" + name, frame.picture.png(), target);
    written.push_back(name);
}

void PngFramesWriter::finish() {
    // Each frame is flushed to the disk before any of them appears under the target.
    for (const std::string& frame : written) {
        const int fd = ::open((partial + "/" + frame).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) failToWrite(target, errno);
        ::close(fd);
    }
    // A new or empty folder is replaced whole; a folder that holds files
    // gets the frames one by one.
    if (::rename(partial.c_str(), target.c_str()) == 0) {
        finished = true;
        return;
    }
    // Either error may mean that the folder there holds files; any other is a real failure.
    if (errno != ENOTEMPTY && errno != EEXIST) failToWrite(target, errno);
    for (const std::string& frame : written)
        if (::rename((partial + "/" + frame).c_str(), (target + "/" + frame).c_str()) != 0)
            failToWrite(target, errno);
    finished = true;
    ::rmdir(partial.c_str());
}
