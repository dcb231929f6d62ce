/*
 * Passes pictures to an encoder from the video module, which writes the partial file by its path;
 * the video is finished before that file is committed.
 */
#include "recording/Mp4Writer.h"

#include "host/ProgramModule.h"

#include <stdexcept>

// If loading throws, the static stays unset and the next call tries again.
std::unique_ptr<Mp4Encoder> Mp4Writer::makeEncoder() {
    // Loaded once and kept: FFmpeg's libraries are not made to be unloaded.
    static const MakeMp4Encoder make = reinterpret_cast<MakeMp4Encoder>(
        programModuleEntry(Mp4Writer::ModuleName, MakeMp4EncoderSymbol, "video module"));
    return std::unique_ptr<Mp4Encoder>(make());
}

Mp4Writer::Mp4Writer(const std::string& target, int fps)
    : EncodingWriter(target, fps), encoder(makeEncoder()) {
}

void Mp4Writer::open(int width, int height) {
    encoder->open(file.path(), width, height, fps);
}

void Mp4Writer::encode(const unsigned char* rgb) {
    encoder->add(rgb);
}

void Mp4Writer::finish() {
    // failToWrite() does not return, so an encoder never opened is not finished.
    if (!opened()) failToWrite(file.target, "no frames");
    try {
        encoder->finish();
    } catch (const std::runtime_error& error) {
        failToWrite(file.target, error.what());
    }
    file.commit();
}
