#ifndef MOUNDRY_RECORDING_WEBPWRITER_H
#define MOUNDRY_RECORDING_WEBPWRITER_H

#include "recording/EncodingWriter.h"
#include "recording/WebpEncoder.h"

#include <memory>
#include <string>

// An animated WebP, looping, each frame shown for 1/fps seconds, through the
// program's WebP module, loaded the first time a WebP is recorded, so that
// the program's start does without libwebp. Lossy at a quality that keeps
// the machines' edges clean.
class WebpWriter : public EncodingWriter {
public:
    static constexpr float Quality = 80;
    // The module's file name, looked for beside the program and then in the
    // program's library folder.
    static constexpr const char* ModuleName = "moundry-webp.so";

    WebpWriter(const std::string& target, int fps);
    void finish() override;

    // Loads the module once and returns a new encoder from it; throws
    // std::runtime_error when the module cannot be found or loaded.
    static std::unique_ptr<WebpEncoder> makeEncoder();

private:
    void open(int width, int height) override;
    void encode(const unsigned char* rgb) override;

    std::unique_ptr<WebpEncoder> encoder;
};

#endif
