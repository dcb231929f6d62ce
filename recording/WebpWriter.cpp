/*
 * Passes each picture to the module's encoder as it comes; the target file gets its bytes only in
 * finish(), which writes the whole animation from memory and then commits the file.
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

WebpWriter::WebpWriter(const std::string& target, int fps)
    : EncodingWriter(target, fps), encoder(makeEncoder()) {
}

void WebpWriter::open(int width, int height) {
    encoder->open(width, height, fps, Quality);
}

void WebpWriter::encode(const unsigned char* rgb) {
    encoder->add(rgb);
}

void WebpWriter::finish() {
    if (!opened()) failToWrite(file.target, "no frames");
    std::string data;
    try {
        data = encoder->finish();
    } catch (const std::runtime_error& error) {
        failToWrite(file.target, error.what());
    }
    std::size_t done = 0;
    int error = 0;
    // A write may take fewer bytes than asked, so each round goes on from `done`: if 600 of 1000
    // bytes went out, the next asks for 400 from offset 600. An interrupted call (EINTR) changes
    // neither `done` nor `error`, so the same range is tried again.
    while (done < data.size() && !error) {
        const ssize_t n = ::write(file.descriptor(), data.data() + done, data.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += std::size_t(n);
    }
    if (error) failToWrite(file.target, error);
    file.commit();
}
