#ifndef MOUNDRY_RECORDING_ENCODERTHREAD_H
#define MOUNDRY_RECORDING_ENCODERTHREAD_H

#include "recording/FrameWriter.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

// Hands a recording's frames to its writer on a thread of its own, so that
// the next frame is drawn while the last one is encoded, and finishes the
// writer there too. A few frames wait in line at most; the writer's first
// error comes back from the next push(), closed() or finish().
class EncoderThread {
public:
    // Frames drawn but not yet encoded, at most: enough to ride out a slow
    // frame, few enough to keep the memory of a large picture small.
    static constexpr std::size_t QueueLength = 4;

    explicit EncoderThread(FrameWriter& writer);
    // Stops after the frame being encoded; the frames waiting are dropped.
    ~EncoderThread();
    EncoderThread(const EncoderThread&) = delete;
    EncoderThread& operator=(const EncoderThread&) = delete;

    // Queues the frame, waiting while the line is full.
    void push(RecordedFrame frame);
    // Whether push() would wait now.
    bool full();
    // After the last frame: the writer is finished once every frame is
    // encoded, without waiting for it here.
    void close();
    // Whether the writer is finished (after close()).
    bool closed();
    // close(), and waits until the writer is finished.
    void finish();

    // The time the writer has spent on frames so far, in seconds.
    double encodeSeconds();

private:
    void run();
    void rethrow();  // the writer's error, if it had one; with `lock` held

    FrameWriter& writer;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<RecordedFrame> queue;
    bool stopping = false;
    bool closing = false;
    bool finished = false;
    std::exception_ptr failure;
    double spent = 0;
    std::thread worker;
};

#endif
