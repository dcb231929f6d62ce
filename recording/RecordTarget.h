#ifndef MOUNDRY_RECORDING_RECORDTARGET_H
#define MOUNDRY_RECORDING_RECORDTARGET_H

#include "recording/FrameWriter.h"

#include <memory>
#include <string>
#include <vector>

// What a recording is written as, chosen by its target's name.
enum class RecordForm {
    Webp,       // NAME.webp: an animated WebP
    Mp4,        // NAME.mp4: H.264 video
    PngFrames,  // NAME/ or an existing folder: numbered PNG frames
    Csv,        // NAME.csv: a table of the poses, one row a frame
    Unknown
};

// The form for `target`; the extension counts whatever its case.
RecordForm recordFormOf(const std::string& target);

// A writer of that form for `target`, at `fps` frames a second; a table
// gets the value columns `columns`. Throws std::runtime_error naming the
// target when it cannot be written (a missing or write-protected folder, a
// folder under a file's name, the video module missing).
std::unique_ptr<FrameWriter> makeFrameWriter(RecordForm form, const std::string& target, int fps,
                                             const std::vector<std::string>& columns);

#endif
