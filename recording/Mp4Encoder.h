#ifndef MOUNDRY_RECORDING_MP4ENCODER_H
#define MOUNDRY_RECORDING_MP4ENCODER_H

#include <memory>
#include <string>

// H.264 video in an MP4 file, made by the program's video module, which
// alone links FFmpeg's libraries and is loaded when a video is first
// recorded (see Mp4Writer). Errors are std::runtime_error saying why.
class Mp4Encoder {
public:
    virtual ~Mp4Encoder() = default;
    // Starts the video at `path` (written by name, whatever its extension)
    // for pictures of width x height at `fps` frames a second.
    virtual void open(const std::string& path, int width, int height, int fps) = 0;
    // Adds one picture: 8-bit RGB, rows from the top down, of the size given.
    virtual void add(const unsigned char* rgb) = 0;
    // Encodes what is left and closes the file.
    virtual void finish() = 0;
};

// The module's one entry point: a new encoder, which the caller owns.
extern "C" Mp4Encoder* moundryMakeMp4Encoder();
using MakeMp4Encoder = Mp4Encoder* (*)();
constexpr const char* MakeMp4EncoderSymbol = "moundryMakeMp4Encoder";

#endif
