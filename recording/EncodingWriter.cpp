/*
 * Opens the encoder at the first picture's size, holds later pictures to it, and rethrows runtime
 * errors under the target's name.
 */
#include "recording/EncodingWriter.h"

#include <stdexcept>

EncodingWriter::EncodingWriter(const std::string& target, int fps) : file(target), fps(fps) {
}

void EncodingWriter::add(const RecordedFrame& frame) {
    const ViewPicture& picture = frame.picture;
    try {
        if (!isOpen) {
            width = picture.width;
            height = picture.height;
            open(width, height);
            // Set only after open() returns, so a throw there leaves opened() false.
            isOpen = true;
        }
        if (picture.width != width || picture.height != height)
            throw std::runtime_error("a frame changed size");
        encode(picture.rgb.data());
    } catch (const std::runtime_error& error) {
        failToWrite(file.target, error.what());
    }
}
