/*
 * Feeds recorded pictures to the video module's encoder, which writes them to a partial file by
 * name. The encoder is opened on the first frame, since only then is the picture size known, and
 * the file takes its target's name once the encoder has closed it.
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
    : file(target), fps(fps), encoder(makeEncoder()) {
}

void Mp4Writer::add(const RecordedFrame& frame) {
    const ViewPicture& picture = frame.picture;
    try {
        if (!opened) {
            width = picture.width;
            height = picture.height;
            encoder->open(file.path(), width, height, fps);
            opened = true;
        }
        // Thrown inside the try, so the message gains the target's name below.
        if (picture.width != width || picture.height != height)
            throw std::runtime_error("a frame changed size");
        encoder->add(picture.rgb.data());
    } catch (const std::runtime_error& error) {
        failToWrite(file.target, error.what());
    }
}

void Mp4Writer::finish() {
    if (!opened) failToWrite(file.target, "no frames");
    try {
        encoder->finish();
    } catch (const std::runtime_error& error) {
        failToWrite(file.target, error.what());
    }
    file.commit();
}
