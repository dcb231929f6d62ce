#ifndef MOUNDRY_RECORDING_WEBPENCODER_H
#define MOUNDRY_RECORDING_WEBPENCODER_H

#include <string>

// An animated WebP, made by the program's WebP module, which alone links
// libwebp and is loaded when a WebP is first recorded (see WebpWriter).
// Errors are std::runtime_error saying why.
class WebpEncoder {
public:
    virtual ~WebpEncoder() = default;
    // Starts a looping animation of width x height pictures, each shown for
    // 1/fps seconds, lossy at `quality` (0 to 100).
    virtual void open(int width, int height, int fps, float quality) = 0;
    // Adds one picture: 8-bit RGB, rows from the top down, of the size given.
    virtual void add(const unsigned char* rgb) = 0;
    // Ends the animation after its last picture and returns the file's bytes.
    virtual std::string finish() = 0;
};

// The module's one entry point: a new encoder, which the caller owns.
extern "C" WebpEncoder* moundryMakeWebpEncoder();
using MakeWebpEncoder = WebpEncoder* (*)();
constexpr const char* MakeWebpEncoderSymbol = "moundryMakeWebpEncoder";

#endif
