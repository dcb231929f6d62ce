#include "recovery/SiteRecovery.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "app/SiteSnapshot.h"
#include "site/SiteFile.h"
#include "site/SiteFileError.h"

#include <FL/Fl.H>

#include <functional>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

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

}  // namespace

SiteRecovery::~SiteRecovery() {
    Fl::remove_timeout(writeNow, this);
}

void SiteRecovery::attach(MoundryWindow* window) {
    this->window = window;
    window->shortcuts.add('r', FL_CTRL, [this] { restoreNewest(); });
    window->editor.history.whenChanged([this] { changed(); });
    // A save or an open leaves nothing unsaved: the file goes at once.
    window->siteFile.saved = [this] {
        if (files) keepOrDiscard();
    };
    std::function<void()> opened = window->siteFile.opened;
    window->siteFile.opened = [this, opened] {
        if (opened) opened();
        if (files) keepOrDiscard();
    };
}

bool SiteRecovery::start(const std::string& folder) {
    files = std::make_unique<RecoveryStore>(folder);
    if (!files->open()) {
        std::fprintf(stderr, "moundry: no recovery of unsaved work: %s\n", files->problem.c_str());
        files.reset();
        return false;
    }
    background = std::make_unique<RecoveryWriter>(*files);
    for (const std::string& left : files->leftByUncleanEnd) {
        try {
            const RecoveredSite kept =
                RecoveryFormat::read(fileText(left), window->siteFile.startSite());
            notice("An unsaved site from " + RecoveryFormat::clockTime(kept.written) +
                   " was kept: Ctrl+R restores it");
            break;
        } catch (const SiteFileError&) {
            // Named and moved aside when Ctrl+R comes to it.
        }
    }
    // A site restored before the start (--recover) is kept from now on.
    if (window->siteFile.hasUnsavedWork()) changed();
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
    if (window->siteFile.hasUnsavedWork())
        background->write(current());
    else
        background->discard();
}

RecoveredSite SiteRecovery::current() const {
    return {window->siteFile.fileName(), localTimeNow(), captureSite(*window)};
}

std::string SiteRecovery::notice(const std::string& text) {
    window->view->notice.show(window->view, text);
    return text;
}

bool SiteRecovery::restoreNewest() {
    RecoveryStore fallback(RecoveryStore::defaultFolder());
    const RecoveryStore& store = files ? *files : fallback;
    for (const std::string& path : store.keptFiles()) {
        RecoveredSite kept;
        try {
            kept = RecoveryFormat::read(fileText(path), window->siteFile.startSite());
        } catch (const SiteFileError& error) {
            std::string message = path + " cannot be read (" + error.what() + ")";
            try {
                message += "; moved aside to " + store.moveAside(path);
            } catch (const std::exception& moving) {
                message += "; " + std::string(moving.what());
            }
            std::fprintf(stderr, "moundry: %s\n", message.c_str());
            notice(message);
            continue;
        }
        const SiteState before = captureSite(*window);
        const SiteDocument::Saved documentBefore = window->siteFile.savedState();
        window->player.stop();
        restoreSite(*window, kept.site);
        window->siteFile.adoptRestored(kept.file);
        EditStep step;
        step.undoOther = [this, before, documentBefore] {
            restoreSite(*window, before);
            window->siteFile.setSavedState(documentBefore);
        };
        step.redoOther = [this, kept] {
            restoreSite(*window, kept.site);
            window->siteFile.adoptRestored(kept.file);
        };
        window->editor.history.record(std::move(step));
        notice("restored the site from " + RecoveryFormat::clockTime(kept.written));
        return true;
    }
    notice("No kept site to restore");
    return false;
}

void SiteRecovery::finish() {
    if (!files) return;
    Fl::remove_timeout(writeNow, this);
    pending = false;
    const bool unsaved = window->siteFile.hasUnsavedWork();
    if (unsaved) background->write(current());
    background->finish();
    background.reset();
    files->close(unsaved);
    files.reset();
}
