#ifndef MOUNDRY_RECORDING_WEBP_LIBWEBPENCODER_H
#define MOUNDRY_RECORDING_WEBP_LIBWEBPENCODER_H

#include "recording/WebpEncoder.h"

#include <string>

struct WebPAnimEncoder;

// The WebP module's encoder: libwebp's animation encoder, which keeps only
// what changed between frames.
class LibwebpEncoder : public WebpEncoder {
public:
    ~LibwebpEncoder() override;
    void open(int width, int height, int fps, float quality) override;
    void add(const unsigned char* rgb) override;
    std::string finish() override;

private:
    WebPAnimEncoder* encoder = nullptr;
    int width = 0, height = 0;
    int fps = 0;
    float quality = 0;
    int frames = 0;
};

#endif
