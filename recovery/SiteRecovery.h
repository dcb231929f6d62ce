#ifndef MOUNDRY_RECOVERY_SITERECOVERY_H
#define MOUNDRY_RECOVERY_SITERECOVERY_H

#include "recovery/RecoveryStore.h"
#include "recovery/RecoveryWriter.h"

#include <functional>
#include <memory>
#include <string>

class EditHistory;
class KeyframePlayer;
class SiteDocument;
class SiteHost;

// Keeps the site safe from a crash, a kill or a careless close. While the
// site has unsaved changes, the whole site goes to this program's recovery
// file at most WriteDelay seconds after a change (a later change never puts
// the write off), written on a thread of its own; a save, an open or undoing
// back to the saved site removes the file, and so does a close with nothing
// unsaved. Ctrl+R brings back the newest kept site as one undoable step:
// with a file open, the newest kept of that file; another file's only when
// the user says so.
//
// Nothing happens until start(): the window's tests, --screenshot and the
// like never touch the recovery folder.
class SiteRecovery {
public:
    // A quarter of the 2 s a kill may cost: the rest is left for writing a
    // large site on a busy machine.
    static constexpr double WriteDelay = 0.5;

    ~SiteRecovery();

    // Binds Ctrl+R and listens to the site's changes, saves and opens; a
    // restore is a step of the host's EditHistory, and stops its
    // KeyframePlayer first; the site's file is its SiteDocument's.
    void attach(SiteHost& host);
    // Takes this program's place in `folder` and starts keeping the site;
    // after an unclean end of an earlier program (a crash, a kill, a close
    // that kept unsaved work), says in a notice that stays until the user
    // acts what Ctrl+R would bring back, naming its file. Returns false (and
    // says why on standard error) when the folder cannot be used.
    bool start(const std::string& folder);
    // Brings back the newest kept site (with a file open, the newest kept
    // of that file) as an unsaved site with its file name, in one step that
    // can be undone; moves aside, and names, each unreadable file on the
    // way. With a file open and none of its own kept, asks before bringing
    // back another's. Returns whether a site was restored.
    bool restoreNewest();
    // Asks whether to restore another file's kept site over the open file
    // (true: restore); by default a question whose Enter cancels. Tests
    // replace it.
    std::function<bool(const std::string& question)> askToRestoreOther;
    // At the window's close: writes what is unsaved and keeps it, or removes
    // this program's file; then gives up the lock.
    void finish();

    // The site's state since the last change, written or not (for tests).
    bool writePending() const { return pending; }
    RecoveryStore* store() { return files.get(); }
    RecoveryWriter* writer() { return background.get(); }

private:
    static void writeNow(void* recovery);
    void changed();
    void keepOrDiscard();
    void restore(const RecoveredSite& kept);
    RecoveredSite current() const;

    SiteHost* host = nullptr;
    EditHistory* history = nullptr;
    SiteDocument* document = nullptr;
    KeyframePlayer* player = nullptr;
    std::unique_ptr<RecoveryStore> files;
    std::unique_ptr<RecoveryWriter> background;
    bool pending = false;
    // The recovery file last restored from, which the start does not offer
    // again.
    std::string restoredFile;
    // What was last asked of the writer since start().
    enum LastTask { Nothing, Kept, Discarded } lastTask = Nothing;
};

#endif
