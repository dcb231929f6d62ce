#ifndef MOUNDRY_CLEARANCE_MEASURINGTHREAD_H
#define MOUNDRY_CLEARANCE_MEASURINGTHREAD_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// One thread kept for the work a view's frame hands off beside its draw
// pass (the clearance's distances), so that a frame starts no thread of its
// own: it is started with the first job and waits for the next between
// jobs. Jobs run in the order given; each one's result, or what it threw,
// comes back through its future.
class MeasuringThread {
public:
    MeasuringThread() = default;
    // Runs the jobs still waiting, then ends the thread.
    ~MeasuringThread();
    MeasuringThread(const MeasuringThread&) = delete;
    MeasuringThread& operator=(const MeasuringThread&) = delete;

    // Hands `job` to the thread. Throws std::system_error when the thread
    // cannot be started.
    template <class Job>
    auto run(Job job) -> std::future<decltype(job())> {
        auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        std::future<decltype(job())> result = task->get_future();
        enqueue([task] { (*task)(); });
        return result;
    }

private:
    void enqueue(std::function<void()> job);
    void serve();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread thread;
};

#endif
