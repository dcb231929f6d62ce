#ifndef MOUNDRY_RECORDING_WEBPWRITER_H
#define MOUNDRY_RECORDING_WEBPWRITER_H

#include "recording/FrameWriter.h"
#include "recording/PartialFile.h"

#include <string>

struct WebPAnimEncoder;

// An animated WebP, looping, each frame shown for 1/fps seconds, through
// libwebp's animation encoder. Lossy at a quality that keeps the machines'
// edges clean; the encoder keeps only what changed between frames.
class WebpWriter : public FrameWriter {
public:
    static constexpr float Quality = 80;

    WebpWriter(const std::string& target, int fps);
    ~WebpWriter() override;
    void add(const RecordedFrame& frame) override;
    void finish() override;

private:
    PartialFile file;
    int fps;
    int frames = 0;
    WebPAnimEncoder* encoder = nullptr;
    int width = 0;
    int height = 0;
};

#endif
