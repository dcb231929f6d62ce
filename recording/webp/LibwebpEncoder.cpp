/*
 * Builds a looping WebP animation in memory from RGB pictures and returns its bytes as a string.
 * open() creates libwebp's animation encoder, each add() gives it one picture with its start time,
 * and finish() adds the closing time and assembles the whole. The frame count and fps give every
 * time, so open() must come first.
 */
#include "recording/webp/LibwebpEncoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <stdexcept>

namespace {

// The frame's start in whole milliseconds, which the format counts in.
int startMilliseconds(int frame, int fps) {
    // Worked out from the frame's number rather than summed, so rounding does not build up: at 30
    // fps, frames 1, 2 and 3 start at 33, 67 and 100.
    return int(std::lround(frame * 1000.0 / fps));
}

}  // namespace

WebpEncoder* moundryMakeWebpEncoder() {
    return new LibwebpEncoder;
}

LibwebpEncoder::~LibwebpEncoder() {
    if (encoder) WebPAnimEncoderDelete(encoder);
}

void LibwebpEncoder::open(int width, int height, int fps, float quality) {
    this->width = width;
    this->height = height;
    this->fps = fps;
    this->quality = quality;
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) throw std::runtime_error("libwebp is too old");
    options.anim_params.loop_count = 0;  // round and round, as a shared cycle should
    encoder = WebPAnimEncoderNew(width, height, &options);
    if (!encoder) throw std::runtime_error("cannot start the WebP encoder");
}

void LibwebpEncoder::add(const unsigned char* rgb) {
    WebPConfig config;
    if (!WebPConfigInit(&config)) throw std::runtime_error("libwebp is too old");
    config.quality = quality;
    WebPPicture input;
    if (!WebPPictureInit(&input)) throw std::runtime_error("libwebp is too old");
    input.width = width;
    input.height = height;
    // Must be set before the import, which fills either the ARGB or the YUV planes by this flag.
    input.use_argb = 1;
    const bool imported = WebPPictureImportRGB(&input, rgb, width * 3);
    const bool added =
        imported && WebPAnimEncoderAdd(encoder, &input, startMilliseconds(frames, fps), &config);
    // Freed before the result is tested, so that a throw does not leak the picture.
    WebPPictureFree(&input);
    if (!added) throw std::runtime_error(WebPAnimEncoderGetError(encoder));
    ++frames;
}

// A frame lasts until the next one's start, so the last needs an end time: three frames at 30 fps
// close at 100.
std::string LibwebpEncoder::finish() {
    // The end of the last frame closes the animation.
    if (!WebPAnimEncoderAdd(encoder, nullptr, startMilliseconds(frames, fps), nullptr))
        throw std::runtime_error(WebPAnimEncoderGetError(encoder));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder, &data))
        throw std::runtime_error(WebPAnimEncoderGetError(encoder));
    // Copied out first, because WebPDataClear frees the assembled bytes.
    std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    return bytes;
}
