#ifndef MOUNDRY_RECORDING_MP4WRITER_H
#define MOUNDRY_RECORDING_MP4WRITER_H

#include "recording/FrameWriter.h"
#include "recording/Mp4Encoder.h"
#include "recording/PartialFile.h"

#include <memory>
#include <string>

// An MP4 video through the program's video module. FFmpeg's libraries bring
// many others with them, so the program does not link them: the module that
// does is loaded the first time a video is recorded, and the program starts
// as fast as without it.
class Mp4Writer : public FrameWriter {
public:
    // The module's file name, looked for beside the program and then in the
    // program's library folder.
    static constexpr const char* ModuleName = "moundry-mp4.so";

    Mp4Writer(const std::string& target, int fps);
    void add(const RecordedFrame& frame) override;
    void finish() override;

    // Loads the module once and returns a new encoder from it; throws
    // std::runtime_error when the module cannot be found or loaded.
    static std::unique_ptr<Mp4Encoder> makeEncoder();

private:
    PartialFile file;
    int fps;
    std::unique_ptr<Mp4Encoder> encoder;
    bool opened = false;
    int width = 0, height = 0;
};

#endif
