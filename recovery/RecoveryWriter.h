#ifndef MOUNDRY_RECOVERY_RECOVERYWRITER_H
#define MOUNDRY_RECOVERY_RECOVERYWRITER_H

#include "recovery/RecoveryFormat.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class RecoveryStore;

// Writes the program's recovery file on a thread of its own, so that the
// window never waits for the disk. It holds at most one task besides the one
// in hand, the newest: a newer site replaces a waiting one, and removing the
// file replaces a waiting write, so the file always ends as the last task
// asked.
class RecoveryWriter {
public:
    explicit RecoveryWriter(RecoveryStore& store);
    // Finishes the task in hand and the waiting one, then ends the thread.
    ~RecoveryWriter();

    void write(RecoveredSite site);
    void discard();
    // Waits until every task asked for is done.
    void finish();

    // How many recovery files were written (for tests and benchmarks).
    int written() const;

private:
    enum class Task { None, Write, Discard };
    void run();

    RecoveryStore& store;
    mutable std::mutex mutex;
    std::condition_variable wake, done;
    Task waiting = Task::None;
    RecoveredSite site;
    bool busy = false;
    bool stopping = false;
    bool failed = false;
    int writes = 0;
    std::thread thread;
};

#endif
