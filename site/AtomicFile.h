#ifndef MOUNDRY_SITE_ATOMICFILE_H
#define MOUNDRY_SITE_ATOMICFILE_H

#include <string>

// Writes `bytes` as the whole file at `path` without ever leaving a part
// written file there: the bytes go to a new temporary file in the same
// folder, are flushed to the disk, and the temporary file is renamed over
// `path` in one step. On any failure the temporary file is removed, the old
// file at `path` stays as it was, and std::runtime_error says why, for
// example "cannot write /tmp/x/site.json: No space left on device". A link
// at `path` is written through (the file it points to is replaced, the link
// stays); a name held by anything but a regular file the user may write (a
// folder, a device, a pipe, a write-protected file) is refused. The file
// replaced keeps its owner, group and mode.
//
// The temporary file is named TemporaryPrefix and six letters or digits and
// is held (flock) while it is written; one that a save killed half way left
// behind is removed by the next save into the same folder.
void writeFileAtomically(const std::string& path, const std::string& bytes);

constexpr const char* TemporaryPrefix = ".moundry-";
// A temporary file younger than this is never taken as stale.
constexpr int StaleSeconds = 10;

// Whether a file name is one writeFileAtomically gives its temporary files.
bool isTemporaryName(const std::string& name);
// Removes the temporary files in `folder` that no running save holds.
void removeStaleTemporaries(const std::string& folder);

// The folder that holds the file at `path`: what comes before its last
// slash, "/" for a file at the root, "." for a bare name.
std::string folderOf(const std::string& path);

#endif
