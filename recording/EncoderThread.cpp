/*
 * Runs a writer on a worker thread fed from a bounded queue. One mutex guards the queue, flags,
 * error and time, and one condition variable announces every change, so waiters recheck their own
 * condition. Frames are encoded in the order pushed; closing lets the queue drain before the
 * writer is finished, while destruction drops it.
 */
#include "recording/EncoderThread.h"

#include <chrono>

EncoderThread::EncoderThread(FrameWriter& writer) : writer(writer), worker([this] { run(); }) {
}

EncoderThread::~EncoderThread() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
        queue.clear();
    }
    changed.notify_all();
    // The worker uses these members and the writer until it returns, so both must outlive this
    // join.
    worker.join();
}

void EncoderThread::rethrow() {
    // The error is kept, so each later call throws it again.
    if (failure) std::rethrow_exception(failure);
}

void EncoderThread::push(RecordedFrame frame) {
    std::unique_lock<std::mutex> guard(lock);
    // A failed worker has returned and frees no more places, so failure must end the wait too. The
    // frame being encoded isn't counted: with four more waiting, the next push blocks.
    changed.wait(guard, [this] { return queue.size() < QueueLength || failure; });
    rethrow();
    queue.push_back(std::move(frame));
    changed.notify_all();
}

bool EncoderThread::full() {
    std::lock_guard<std::mutex> guard(lock);
    return queue.size() >= QueueLength;
}

void EncoderThread::close() {
    std::lock_guard<std::mutex> guard(lock);
    closing = true;
    changed.notify_all();
}

bool EncoderThread::closed() {
    std::lock_guard<std::mutex> guard(lock);
    rethrow();
    return finished;
}

void EncoderThread::finish() {
    close();
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return finished || failure; });
    rethrow();
}

double EncoderThread::encodeSeconds() {
    std::lock_guard<std::mutex> guard(lock);
    return spent;
}

void EncoderThread::run() {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        changed.wait(guard, [this] { return stopping || closing || !queue.empty(); });
        if (stopping) return;
        const bool last = queue.empty();  // closing, every frame encoded
        RecordedFrame frame;
        if (!last) {
            frame = std::move(queue.front());
            queue.pop_front();
            changed.notify_all();  // a place in line is free
        }
        // Encoding runs unlocked, so frames can be queued meanwhile.
        guard.unlock();
        const auto start = std::chrono::steady_clock::now();
        std::exception_ptr error;
        try {
            if (last)
                writer.finish();
            else
                writer.add(frame);
        } catch (...) {
            // An exception leaving the thread's function would terminate the program; it is kept
            // for the caller's thread instead.
            error = std::current_exception();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        guard.lock();
        spent += took.count();
        if (error) {
            failure = error;
            queue.clear();
        }
        // Stays false after an error, even one from finishing the writer, so waiters get the
        // exception.
        finished = last && !error;
        changed.notify_all();
        if (failure || finished) return;
    }
}
