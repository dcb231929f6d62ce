/*
 * Turns a series of RGB pictures into an H.264 MP4 file through FFmpeg. open() sets up the
 * container, encoder, stream and converter; add() pads a picture to an even size, converts it and
 * hands it to encode(), which writes the packets that are ready; finish() drains the encoder and
 * completes the file. The calls must come in that order, because add() and finish() use what
 * open() made without testing it. Errors go through fail(), which throws, and the destructor frees
 * whatever had been made by then.
 */
#include "recording/mp4/FfmpegMp4Encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <stdexcept>

Mp4Encoder* moundryMakeMp4Encoder() {
    return new FfmpegMp4Encoder;
}

// Also serves an open() that threw halfway: the pointers begin as null, and FFmpeg's free
// functions do nothing for a null one.
FfmpegMp4Encoder::~FfmpegMp4Encoder() {
    sws_freeContext(converter);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) {
        // Null once finish() has closed the file, or when open() did not get as far as opening it.
        if (format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }
}

// FFmpeg's error codes are negative; 0 is passed where there is no code to explain, and the
// message then has no reason added.
void FfmpegMp4Encoder::fail(const std::string& what, int error) const {
    char reason[AV_ERROR_MAX_STRING_SIZE] = "";
    if (error < 0) av_strerror(error, reason, sizeof reason);
    throw std::runtime_error(what + (error < 0 ? std::string(": ") + reason : std::string()));
}

void FfmpegMp4Encoder::open(const std::string& file, int w, int h, int fps) {
    // The program says what went wrong itself; FFmpeg's own lines would
    // break "nothing printed unless something is wrong".
    av_log_set_level(AV_LOG_QUIET);
    path = file;
    width = w;
    height = h;
    // Integer division rounds up to even: 641 gives 642 / 2 * 2 = 642, and 640 gives 641 / 2 * 2 =
    // 640.
    paddedWidth = (w + 1) / 2 * 2;
    paddedHeight = (h + 1) / 2 * 2;
    padded.resize(std::size_t(paddedWidth) * std::size_t(paddedHeight) * 3);

    // 1. The MP4 container, named outright: the file's name may have any
    //    extension while it is written.
    int error = avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str());
    if (error < 0 || !format) fail("FFmpeg has no MP4 writer", error);
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!h264) fail("FFmpeg has no H.264 encoder", 0);

    // 2. The encoder: one time step a frame, yuv420p, constant quality.
    codec = avcodec_alloc_context3(h264);
    if (!codec) fail("cannot start the H.264 encoder", AVERROR(ENOMEM));
    codec->width = paddedWidth;
    codec->height = paddedHeight;
    codec->time_base = AVRational{1, fps};
    codec->framerate = AVRational{fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->color_range = AVCOL_RANGE_MPEG;
    codec->colorspace = AVCOL_SPC_SMPTE170M;
    codec->color_primaries = AVCOL_PRI_SMPTE170M;
    codec->color_trc = AVCOL_TRC_SMPTE170M;
    codec->gop_size = fps * 2;  // a keyframe every two seconds, for seeking
    // MP4 keeps the encoder's parameter sets in the file's header, not among the frames; the
    // encoder must know this before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The results are not looked at: an H.264 encoder without these options runs with its own
    // settings.
    av_opt_set_int(codec->priv_data, "crf", Quality, 0);
    av_opt_set(codec->priv_data, "preset", "medium", 0);
    error = avcodec_open2(codec, h264, nullptr);
    if (error < 0) fail("cannot start the H.264 encoder", error);

    // 3. The stream, the file and its header; the index moves to the front
    //    when the file is finished.
    stream = avformat_new_stream(format, nullptr);
    if (!stream) fail("cannot add the video stream", AVERROR(ENOMEM));
    stream->time_base = codec->time_base;
    stream->avg_frame_rate = codec->framerate;
    // Must follow avcodec_open2, which produces the header data copied here.
    error = avcodec_parameters_from_context(stream->codecpar, codec);
    if (error < 0) fail("cannot add the video stream", error);
    error = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (error < 0) fail("cannot open " + path, error);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    // The muxer may replace stream->time_base here, which is why encode() rescales every packet.
    error = avformat_write_header(format, &options);
    av_dict_free(&options);
    if (error < 0) fail("cannot write the video's header", error);

    // 4. The frame the encoder takes, and RGB to yuv420p (BT.601, limited
    //    range, as tagged above).
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!frame || !packet) fail("cannot start the H.264 encoder", AVERROR(ENOMEM));
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = paddedWidth;
    frame->height = paddedHeight;
    error = av_frame_get_buffer(frame, 0);
    if (error < 0) fail("cannot start the H.264 encoder", error);
    converter =
        sws_getContext(paddedWidth, paddedHeight, AV_PIX_FMT_RGB24, paddedWidth, paddedHeight,
                       AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!converter) fail("cannot convert the pictures to yuv420p", 0);
}

void FfmpegMp4Encoder::add(const unsigned char* rgb) {
    // The picture, padded to the even size with its last column and row.
    const std::size_t row = std::size_t(width) * 3, paddedRow = std::size_t(paddedWidth) * 3;
    // With 481 rows padded to 482, row 481 copies source row 480; with 641 columns, the 3 bytes
    // after byte 1923 repeat the last pixel.
    for (int y = 0; y < paddedHeight; ++y) {
        unsigned char* to = &padded[std::size_t(y) * paddedRow];
        std::memcpy(to, rgb + std::size_t(y < height ? y : height - 1) * row, row);
        if (paddedWidth > width) std::memcpy(to + row, to + row - 3, 3);
    }
    // The encoder may still refer to the previous picture's buffer; the frame then gets a new one,
    // so the conversion below does not overwrite a picture in use.
    const int error = av_frame_make_writable(frame);
    if (error < 0) fail("cannot encode a frame", error);
    const uint8_t* planes[1] = {padded.data()};
    const int strides[1] = {int(paddedRow)};
    sws_scale(converter, planes, strides, 0, paddedHeight, frame->data, frame->linesize);
    // Counted in steps of 1/fps second: at 30 fps, frame 45 is shown at 1.5 seconds.
    frame->pts = frames++;
    encode(frame);
}

void FfmpegMp4Encoder::finish() {
    // The encoder holds frames back to compress them together; these must be written before the
    // trailer.
    encode(nullptr);
    const int error = av_write_trailer(format);
    if (error < 0) fail("cannot finish the video", error);
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    const int closed = avio_closep(&format->pb);
    if (closed < 0) fail("cannot finish the video", closed);
}

void FfmpegMp4Encoder::encode(AVFrame* input) {
    int error = avcodec_send_frame(codec, input);
    if (error < 0) fail("cannot encode a frame", error);
    // One frame may give no packet or several. EAGAIN means that the encoder wants another frame,
    // EOF that it is drained; both end the loop normally.
    while ((error = avcodec_receive_packet(codec, packet)) >= 0) {
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank for the next round, so nothing
        // is released here.
        error = av_interleaved_write_frame(format, packet);
        if (error < 0) fail("cannot write the video", error);
    }
    if (error != AVERROR(EAGAIN) && error != AVERROR_EOF) fail("cannot encode a frame", error);
}
