#include "clearance/MeasuringThread.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Jobs run in the order given, on a thread other than the caller's, each
// one's result or error coming back through its own future.
TEST(MeasuringThread, JobsRunInTurnAndGiveBackWhatTheyGaveOrThrew) {
    MeasuringThread thread;
    std::string order;  // written only by the jobs, read after the last
    const std::thread::id caller = std::this_thread::get_id();
    std::future<bool> first = thread.run([&] {
        order += "a";
        return std::this_thread::get_id() != caller;
    });
    std::future<int> failing = thread.run([&]() -> int {
        order += "b";
        throw std::runtime_error("no distance");
    });
    std::future<std::string> last = thread.run([&] { return order += "c"; });
    EXPECT_TRUE(first.get());
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_EQ(last.get(), "abc");
}

// Ending the thread runs the jobs still waiting: none is dropped with its
// future left unanswered.
TEST(MeasuringThread, EndingItRunsTheJobsStillWaiting) {
    std::vector<std::future<int>> results;
    {
        MeasuringThread thread;
        for (int k = 0; k < 20; ++k)
            results.push_back(thread.run([k] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                return k;
            }));
    }
    for (int k = 0; k < 20; ++k) {
        ASSERT_EQ(results[std::size_t(k)].wait_for(std::chrono::seconds(0)),
                  std::future_status::ready);
        EXPECT_EQ(results[std::size_t(k)].get(), k);
    }
}
