#ifndef MOUNDRY_RECORDING_MP4_FFMPEGMP4ENCODER_H
#define MOUNDRY_RECORDING_MP4_FFMPEGMP4ENCODER_H

#include "recording/Mp4Encoder.h"

#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

// The video module's encoder: H.264 (x264 where FFmpeg has it) in yuv420p,
// which common players play, in an MP4 file whose index comes first so that
// a browser starts playing before it has the whole file. The format halves
// the colour's resolution, so a picture of an odd width or height is padded
// to the next even size with copies of its last column or row.
class FfmpegMp4Encoder : public Mp4Encoder {
public:
    // The encoder's constant quality: lower is better and larger; 20 keeps
    // the machines' edges clean.
    static constexpr int Quality = 20;

    ~FfmpegMp4Encoder() override;
    void open(const std::string& path, int width, int height, int fps) override;
    void add(const unsigned char* rgb) override;
    void finish() override;

private:
    // Sends `frame` (null: the end) to the encoder and writes every packet
    // it has ready.
    void encode(AVFrame* frame);
    void fail(const std::string& what, int error) const;

    std::string path;
    int width = 0, height = 0;  // the pictures'
    int paddedWidth = 0, paddedHeight = 0;
    long long frames = 0;
    std::vector<unsigned char> padded;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* converter = nullptr;
};

#endif
