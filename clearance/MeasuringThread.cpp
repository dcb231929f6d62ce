/*
 * Passes jobs from callers to one worker loop through a queue; one mutex guards the queue, the
 * stop flag and the thread's start.
 */
#include "clearance/MeasuringThread.h"

#include <utility>

MeasuringThread::~MeasuringThread() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
}

void MeasuringThread::enqueue(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!thread.joinable()) thread = std::thread(&MeasuringThread::serve, this);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void MeasuringThread::serve() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // The wait has ended with no job left, so stopping is set; jobs still queued run
            // first.
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // Run with the lock released, so enqueue need not wait for the job.
        job();
    }
}
