#ifndef MOUNDRY_RECORDING_MP4WRITER_H
#define MOUNDRY_RECORDING_MP4WRITER_H

#include "recording/EncodingWriter.h"
#include "recording/Mp4Encoder.h"

#include <memory>
#include <string>

// An MP4 video through the program's video module. FFmpeg's libraries bring
// many others with them, so the program does not link them: the module that
// does is loaded the first time a video is recorded, and the program starts
// as fast as without it.
class Mp4Writer : public EncodingWriter {
public:
    // The module's file name, looked for beside the program and then in the
    // program's library folder.
    static constexpr const char* ModuleName = "moundry-mp4.so";

    Mp4Writer(const std::string& target, int fps);
    void finish() override;

    // Loads the module once and returns a new encoder from it; throws
    // std::runtime_error when the module cannot be found or loaded.
    static std::unique_ptr<Mp4Encoder> makeEncoder();

private:
    void open(int width, int height) override;
    void encode(const unsigned char* rgb) override;

    std::unique_ptr<Mp4Encoder> encoder;
};

#endif
