#ifndef MOUNDRY_RECOVERY_RECOVERYSTORE_H
#define MOUNDRY_RECOVERY_RECOVERYSTORE_H

#include <string>
#include <vector>

// The folder of recovery files, and this program's own file in it. Each
// running program holds a lock file of its own (`site-<start>-<pid>.lock`,
// held with flock for as long as the program runs) beside its recovery file
// (`site-<start>-<pid>.json`). A lock file that nobody holds was left by a
// program that did not end cleanly (a crash, a kill, SIGTERM, SIGINT or
// SIGHUP): its recovery file is kept for Ctrl+R. Only a lock made in the last
// few seconds whose process still runs is taken for a program starting.
// A close that keeps unsaved work is no clean end either: it leaves
// `site-<start>-<pid>.kept` beside the file, which the next program to open
// the folder takes as it takes a left lock.
class RecoveryStore {
public:
    // How many kept recovery files stay; older ones go.
    static constexpr int KeptFiles = 7;

    // $XDG_STATE_HOME/moundry/recovery, or ~/.local/state/moundry/recovery.
    static std::string defaultFolder();

    explicit RecoveryStore(std::string folder);
    ~RecoveryStore();

    // Makes the folder and takes this program's lock; notes the recovery
    // files that programs which ended uncleanly left, and takes their stale
    // locks and the closes' marks away. Returns false, with the reason in `problem`, when the
    // folder cannot be used: the program then runs without recovery.
    bool open();
    std::string problem;
    // The recovery files an unclean end (a crash, a kill, a close that kept
    // unsaved work) left, found by open(), newest first.
    std::vector<std::string> leftByUncleanEnd;

    // This program's recovery file (empty before open()).
    const std::string& ownFile() const { return own; }
    // Replaces this program's recovery file with `text`, atomically.
    void write(const std::string& text);
    // Removes this program's recovery file, if there is one.
    void discard();
    // Gives up the lock, keeping this program's recovery file (and marking
    // it for the next program's start) or not, and removes the kept files
    // beyond the seven newest.
    void close(bool keepOwnFile);

    // The kept recovery files, newest first: every one but this program's
    // and those that another running program holds.
    std::vector<std::string> keptFiles() const;
    // Moves an unreadable recovery file aside (to NAME.unreadable), never
    // deleting it; returns the new name.
    std::string moveAside(const std::string& path) const;

private:
    bool heldByARunningProgram(const std::string& stem) const;
    void removeBeyondTheNewest() const;

    std::string folder;
    std::string own;
    std::string lockName;
    int lock = -1;
};

#endif
