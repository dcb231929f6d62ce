/*
 * Collects pictures in the WebP module's encoder and writes the whole animation at the end. Until
 * finish() the partial file holds nothing, as the encoder returns its bytes only then; they are
 * written through the file's descriptor and the file is committed.
 */
#include "recording/WebpWriter.h"

#include "host/ProgramModule.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

std::unique_ptr<WebpEncoder> WebpWriter::makeEncoder() {
    // Loaded once and kept, as the video module is.
    static const MakeWebpEncoder make = reinterpret_cast<MakeWebpEncoder>(
        programModuleEntry(WebpWriter::ModuleName, MakeWebpEncoderSymbol, "WebP module"));
    return std::unique_ptr<WebpEncoder>(make());
}

// The partial file is made before the encoder, so an unwritable target is reported before the
// module is loaded; if loading throws, the file is removed again.
WebpWriter::WebpWriter(const std::string& target, int fps)
    : file(target), fps(fps), encoder(makeEncoder()) {
}

void WebpWriter::add(const RecordedFrame& frame) {
    const ViewPicture& picture = frame.picture;
    try {
        // The first picture sets the size that all later ones must match.
        if (!opened) {
            width = picture.width;
            height = picture.height;
            encoder->open(width, height, fps, Quality);
            opened = true;
        }
        if (picture.width != width || picture.height != height)
            throw std::runtime_error("a frame changed size");
        encoder->add(picture.rgb.data());
    } catch (const std::runtime_error& error) {
        failToWrite(file.target, error.what());
    }
}

void WebpWriter::finish() {
    if (!opened) failToWrite(file.target, "no frames");
    std::string data;
    try {
        data = encoder->finish();
    } catch (const std::runtime_error& error) {
        failToWrite(file.target, error.what());
    }
    std::size_t done = 0;
    int error = 0;
    // A short write continues at the first byte not yet written, and an interrupted one is
    // repeated.
    while (done < data.size() && !error) {
        const ssize_t n = ::write(file.descriptor(), data.data() + done, data.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += std::size_t(n);
    }
    if (error) failToWrite(file.target, error);
    file.commit();
}
