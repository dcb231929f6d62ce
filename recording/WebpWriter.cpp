#include "recording/WebpWriter.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <unistd.h>

#include <cerrno>
#include <cmath>

namespace {

// The frame's start in whole milliseconds, which the format counts in.
int startMilliseconds(int frame, int fps) {
    return int(std::lround(frame * 1000.0 / fps));
}

}  // namespace

WebpWriter::WebpWriter(const std::string& target, int fps) : file(target), fps(fps) {
}

WebpWriter::~WebpWriter() {
    if (encoder) WebPAnimEncoderDelete(encoder);
}

void WebpWriter::add(const RecordedFrame& frame) {
    const ViewPicture& picture = frame.picture;
    if (!encoder) {
        width = picture.width;
        height = picture.height;
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options)) failToWrite(file.target, "libwebp is too old");
        options.anim_params.loop_count = 0;  // round and round, as a shared cycle should
        encoder = WebPAnimEncoderNew(width, height, &options);
        if (!encoder) failToWrite(file.target, "cannot start the WebP encoder");
    }
    if (picture.width != width || picture.height != height)
        failToWrite(file.target, "a frame changed size");

    WebPConfig config;
    if (!WebPConfigInit(&config)) failToWrite(file.target, "libwebp is too old");
    config.quality = Quality;
    WebPPicture input;
    if (!WebPPictureInit(&input)) failToWrite(file.target, "libwebp is too old");
    input.width = width;
    input.height = height;
    input.use_argb = 1;
    const bool imported = WebPPictureImportRGB(&input, picture.rgb.data(), width * 3);
    const bool added =
        imported && WebPAnimEncoderAdd(encoder, &input, startMilliseconds(frames, fps), &config);
    WebPPictureFree(&input);
    if (!added) failToWrite(file.target, WebPAnimEncoderGetError(encoder));
    ++frames;
}

void WebpWriter::finish() {
    if (!encoder) failToWrite(file.target, "no frames");
    // The end of the last frame closes the animation.
    if (!WebPAnimEncoderAdd(encoder, nullptr, startMilliseconds(frames, fps), nullptr))
        failToWrite(file.target, WebPAnimEncoderGetError(encoder));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder, &data))
        failToWrite(file.target, WebPAnimEncoderGetError(encoder));
    std::size_t done = 0;
    int error = 0;
    while (done < data.size && !error) {
        const ssize_t n = ::write(file.descriptor(), data.bytes + done, data.size - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += std::size_t(n);
    }
    WebPDataClear(&data);
    if (error) failToWrite(file.target, error);
    file.commit();
}
