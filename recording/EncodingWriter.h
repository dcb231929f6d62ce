#ifndef MOUNDRY_RECORDING_ENCODINGWRITER_H
#define MOUNDRY_RECORDING_ENCODINGWRITER_H

#include "recording/FrameWriter.h"
#include "recording/PartialFile.h"

#include <string>

// A writer that hands each frame's picture to an encoder, the video's or
// the WebP's: the encoder is opened at the first frame's size, which every
// later frame must keep, and each error is named after the target.
class EncodingWriter : public FrameWriter {
public:
    void add(const RecordedFrame& frame) final;

protected:
    // Makes the partial file beside `target` at once, before any encoder.
    EncodingWriter(const std::string& target, int fps);

    // Starts the encoder for pictures of width x height.
    virtual void open(int width, int height) = 0;
    // Adds one picture of the size opened: 8-bit RGB, rows from the top down.
    virtual void encode(const unsigned char* rgb) = 0;
    // Whether a frame's picture has opened the encoder: finish() with none
    // fails with "no frames".
    bool opened() const { return isOpen; }

    PartialFile file;
    const int fps;

private:
    bool isOpen = false;
    int width = 0, height = 0;
};

#endif
