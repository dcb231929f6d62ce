#include "recovery/SiteRecovery.h"

#include "edit/EditHistory.h"
#include "host/QuestionBox.h"
#include "host/SiteHost.h"
#include "machines/Machine.h"
#include "motion/KeyframePlayer.h"
#include "site/SiteDocument.h"
#include "site/SiteFileError.h"

#include <FL/Fl.H>

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local;
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file's name without its folder, as the title gives it.
std::string shortName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// A kept site as the notices name it: "unsaved site from 14:32", or with
// its file, "unsaved quarry.moundry.json from 14:32".
std::string keptName(const RecoveredSite& kept) {
    return "unsaved " + (kept.file.empty() ? std::string("site") : shortName(kept.file)) +
           " from " + RecoveryFormat::clockTime(kept.written);
}

// A site file's name as the recovery file keeps it: from the root, so that
// a start in another folder still knows the file.
std::string fromTheRoot(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return path.empty() || error ? path : absolute.lexically_normal().string();
}

// Whether two names of site files name the same file: the same file on the
// disk, or (one of them gone) the same name from the root.
bool sameFile(const std::string& one, const std::string& other) {
    if (one.empty() || other.empty()) return false;
    struct stat first, second;
    if (::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return fromTheRoot(one) == fromTheRoot(other);
}

bool askWithToolkit(const std::string& question) {
    QuestionBox box("Moundry", question, {"Cancel", "Restore"});
    return box.ask() == 1;
}

constexpr KeyHelp RestoreHelp{"Keys", "Ctrl+R", "restore the newest unsaved site kept"};

}  // namespace

SiteRecovery::~SiteRecovery() {
    Fl::remove_timeout(writeNow, this);
}

void SiteRecovery::attach(SiteHost& siteHost) {
    host = &siteHost;
    history = &siteHost.services.get<EditHistory>();
    document = &siteHost.services.get<SiteDocument>();
    player = &siteHost.services.get<KeyframePlayer>();
    askToRestoreOther = askWithToolkit;
    host->shortcuts.add('r', FL_CTRL, RestoreHelp, [this] { restoreNewest(); });
    host->site.whenEdited([this] { changed(); });
    // A save or an open leaves nothing unsaved: the file goes at once.
    document->wasSaved.connect([this] {
        if (files) keepOrDiscard();
    });
    host->site.replaced.connect([this] {
        if (files) keepOrDiscard();
    });
    // Offered to the host, where whatever needs this feature finds it by type.
    siteHost.services.offer(*this);
}

bool SiteRecovery::start(const std::string& folder) {
    files = std::make_unique<RecoveryStore>(folder);
    if (!files->open()) {
        std::fprintf(stderr, "moundry: no recovery of unsaved work: %s\n", files->problem.c_str());
        files.reset();
        return false;
    }
    background = std::make_unique<RecoveryWriter>(*files);
    lastTask = Nothing;
    // What an unclean end left, as Ctrl+R would take it: with a file open,
    // that file's kept site first, another's only by a question.
    bool another = false;
    for (const std::string& left : files->leftByUncleanEnd) {
        if (left == restoredFile) continue;  // restored already (--recover)
        RecoveredSite kept;
        try {
            kept = RecoveryFormat::read(fileText(left), document->startSite());
        } catch (const SiteFileError&) {
            continue;  // named and moved aside when Ctrl+R comes to it
        }
        if (document->fileName().empty() || sameFile(kept.file, document->fileName())) {
            host->showLastingNotice("The " + keptName(kept) + " was kept: Ctrl+R restores it");
            break;
        }
        if (!another)
            host->showLastingNotice("The " + keptName(kept) +
                                    " was kept: Ctrl+R asks to restore it");
        another = true;
    }
    // A site restored before the start (--recover) is kept from now on.
    if (document->hasUnsavedWork()) changed();
    return true;
}

void SiteRecovery::changed() {
    if (!files || pending) return;
    // Armed by the first change, never moved by later ones: each change is
    // written at most WriteDelay seconds after it was made.
    pending = true;
    Fl::add_timeout(WriteDelay, writeNow, this);
}

void SiteRecovery::writeNow(void* recovery) {
    SiteRecovery* self = static_cast<SiteRecovery*>(recovery);
    self->pending = false;
    self->keepOrDiscard();
}

void SiteRecovery::keepOrDiscard() {
    if (document->hasUnsavedWork()) {
        background->write(current());
        lastTask = Kept;
    } else {
        background->discard();
        lastTask = Discarded;
    }
}

RecoveredSite SiteRecovery::current() const {
    return {fromTheRoot(document->fileName()), localTimeNow(), host->site.state()};
}

bool SiteRecovery::restoreNewest() {
    RecoveryStore fallback(RecoveryStore::defaultFolder());
    const RecoveryStore& store = files ? *files : fallback;
    const std::string& open = document->fileName();
    std::string newestOther;  // the newest readable kept file of another site file
    RecoveredSite other;
    for (const std::string& path : store.keptFiles()) {
        RecoveredSite kept;
        try {
            kept = RecoveryFormat::read(fileText(path), document->startSite());
        } catch (const SiteFileError& error) {
            std::string message = path + " cannot be read (" + error.what() + ")";
            try {
                message += "; moved aside to " + store.moveAside(path);
            } catch (const std::exception& moving) {
                message += "; " + std::string(moving.what());
            }
            std::fprintf(stderr, "moundry: %s\n", message.c_str());
            host->showNotice(message);
            continue;
        }
        if (open.empty() || sameFile(kept.file, open)) {
            restore(kept);
            restoredFile = path;
            return true;
        }
        if (newestOther.empty()) {
            newestOther = path;
            other = std::move(kept);
        }
    }
    // Another file's site would replace the open file's: only when asked.
    if (!newestOther.empty()) {
        if (!askToRestoreOther("No unsaved work on " + shortName(open) + " was kept. Restore the " +
                               keptName(other) + " in its place?"))
            return false;
        restore(other);
        restoredFile = newestOther;
        return true;
    }
    host->showNotice("No kept site to restore");
    return false;
}

void SiteRecovery::restore(const RecoveredSite& kept) {
    // A playback under way ends first, as a step of its own.
    player->stop();
    // The step holds what the user built on the site and the site's file,
    // as plain copies from before the restore and after it.
    Site& site = host->site;
    EditStep step;
    for (Machine* machine : site.machines())
        step.parameters.push_back({machine, machine->parameters, {}});
    step.rocks.removed = site.rocks();
    OtherEdits& other = step.others();
    other.keyframes.reset(new KeyframeEdit{site.keyframes(), {}});
    other.plan.reset(new PlanEdit{site.plan(), {}});
    other.savedFile.reset(new SavedFileEdit{site.savedFile(), {}});
    host->restoreSite(kept.site);
    document->adoptRestored(kept.file);
    for (ParameterEdit& edit : step.parameters) edit.after = edit.machine->parameters;
    step.rocks.added = site.rocks();
    other.keyframes->after = site.keyframes();
    other.plan->after = site.plan();
    other.savedFile->after = site.savedFile();
    history->record(std::move(step), "restore");
    host->showNotice("restored the site from " + RecoveryFormat::clockTime(kept.written));
}

void SiteRecovery::finish() {
    if (!files) return;
    Fl::remove_timeout(writeNow, this);
    // With no change since the site was last written, that write (done or
    // under way) is what the close keeps: the end does not wait for the site
    // to be written twice.
    bool unsaved = lastTask == Kept;
    if (pending || lastTask == Nothing) {
        unsaved = document->hasUnsavedWork();
        if (unsaved) background->write(current());
    }
    pending = false;
    background->finish();
    background.reset();
    files->close(unsaved);
    files.reset();
}
