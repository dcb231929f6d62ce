#include "recording/EncodingWriter.h"

#include "support/TempFolderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A writer over a stand-in encoder that notes what it is given and can be
// told to fail as it opens.
class NotingWriter : public EncodingWriter {
public:
    NotingWriter(const std::string& target, bool failToOpen)
        : EncodingWriter(target, 25), failToOpen(failToOpen) {}
    void finish() override {
        if (!opened()) failToWrite(file.target, "no frames");
        file.commit();
    }

    std::vector<std::string> calls;

private:
    void open(int width, int height) override {
        calls.push_back("open " + std::to_string(width) + "x" + std::to_string(height));
        if (failToOpen) throw std::runtime_error("the encoder is out of order");
    }
    void encode(const unsigned char* rgb) override {
        calls.push_back("encode " + std::to_string(rgb[0]));
    }

    bool failToOpen;
};

RecordedFrame frame(int width, int height, unsigned char first) {
    RecordedFrame frame;
    frame.picture.width = width;
    frame.picture.height = height;
    frame.picture.rgb.assign(std::size_t(width * height * 3), first);
    return frame;
}

std::string errorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

using EncodingWriterTest = TempFolderFixture;

}  // namespace

// The first frame opens the encoder at its size, once; every frame's picture
// is encoded; a frame of another size fails the recording, named after the
// target, and leaves nothing under the target's name.
TEST_F(EncodingWriterTest, OpensAtTheFirstFramesSizeAndRefusesAnother) {
    const std::string target = (folder / "dig.webp").string();
    {
        NotingWriter writer(target, false);
        writer.add(frame(4, 2, 7));
        writer.add(frame(4, 2, 8));
        EXPECT_EQ(errorOf([&] { writer.add(frame(2, 4, 9)); }),
                  "cannot write " + target + ": a frame changed size");
        EXPECT_EQ(writer.calls, (std::vector<std::string>{"open 4x2", "encode 7", "encode 8"}));
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

// An encoder that cannot open fails the frame with its own reason, and the
// writer counts no frame as added.
TEST_F(EncodingWriterTest, AnEncoderThatCannotOpenLeavesNoFrames) {
    const std::string target = (folder / "dig.mp4").string();
    NotingWriter writer(target, true);
    EXPECT_EQ(errorOf([&] { writer.add(frame(4, 2, 7)); }),
              "cannot write " + target + ": the encoder is out of order");
    EXPECT_EQ(errorOf([&] { writer.finish(); }), "cannot write " + target + ": no frames");
    EXPECT_EQ(writer.calls, std::vector<std::string>{"open 4x2"});
}
