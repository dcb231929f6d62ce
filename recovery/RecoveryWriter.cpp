/*
 * Runs recovery writes and removals on one background thread. write() and discard() put a task in
 * a single slot under the mutex and wake run(), which takes it out and calls the store with the
 * mutex released. finish() waits until the slot is empty and no task is in hand.
 */
#include "recovery/RecoveryWriter.h"

#include "recovery/RecoveryStore.h"
#include "site/SiteFileError.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

// The thread is the last member declared, so the mutex, conditions and flags that run() uses exist
// before it starts.
RecoveryWriter::RecoveryWriter(RecoveryStore& store) : store(store), thread([this] { run(); }) {
}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void RecoveryWriter::write(RecoveredSite newer) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        site = std::move(newer);
        waiting = Task::Write;
    }
    wake.notify_one();
}

void RecoveryWriter::discard() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        site = RecoveredSite();
        waiting = Task::Discard;
    }
    wake.notify_one();
}

void RecoveryWriter::finish() {
    std::unique_lock<std::mutex> lock(mutex);
    // The slot is emptied before the work begins, so busy is needed to cover the task in hand.
    done.wait(lock, [this] { return waiting == Task::None && !busy; });
}

int RecoveryWriter::written() const {
    std::lock_guard<std::mutex> lock(mutex);
    return writes;
}

void RecoveryWriter::run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return waiting != Task::None || stopping; });
        // Tested before stopping is heeded, so a task still waiting at destruction is carried out
        // first.
        if (waiting == Task::None) return;  // stopping, with nothing left
        const Task task = waiting;
        // Moved out under the mutex, so that a newer site can be put in the slot during the slow
        // write.
        RecoveredSite taken = std::move(site);
        waiting = Task::None;
        busy = true;
        lock.unlock();
        std::string problem;
        try {
            if (task == Task::Write)
                store.write(RecoveryFormat::write(taken));
            else
                store.discard();
        } catch (const std::exception& error) {
            problem = error.what();
        }
        lock.lock();
        busy = false;
        if (task == Task::Write && problem.empty()) ++writes;
        // A failing disk is said once, not at every change.
        if (!problem.empty() && !failed)
            std::fprintf(stderr, "moundry: the site is not kept for recovery: %s\n",
                         problem.c_str());
        // A success clears it, so a later failure is reported again.
        failed = !problem.empty();
        done.notify_all();
    }
}
