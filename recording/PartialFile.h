#ifndef MOUNDRY_RECORDING_PARTIALFILE_H
#define MOUNDRY_RECORDING_PARTIALFILE_H

#include <string>

// A file written beside its target and given the target's name only when it
// is whole. Made at once, so an unwritable target is known before any work
// is done; until commit() succeeds nothing exists under the target's name,
// and the destructor removes the partial file (a failed or cancelled
// recording leaves nothing). The target is refused, with std::runtime_error
// saying why, when it is a folder, not a regular file, or write-protected.
class PartialFile {
public:
    explicit PartialFile(const std::string& target);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // The partial file's own path, for writers that open it by name.
    const std::string& path() const { return partial; }
    // The descriptor open on the partial file, for writers that write to it.
    int descriptor() const { return fd; }
    // Flushes the partial file to the disk and renames it to the target.
    void commit();

    const std::string target;

private:
    std::string partial;
    int fd = -1;
    bool committed = false;
};

// The partial name of a target: a hidden name in the target's folder that
// starts with ".moundry-" and carries the target's own name, for example
// "out/.moundry-dig.webp-Ab12Cd".
std::string partialPattern(const std::string& target);

// Throws std::runtime_error "cannot write TARGET: REASON".
[[noreturn]] void failToWrite(const std::string& target, const std::string& reason);
[[noreturn]] void failToWrite(const std::string& target, int error);

#endif
