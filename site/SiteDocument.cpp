#include "site/SiteDocument.h"

#include "host/DialogKeys.h"
#include "host/QuestionBox.h"
#include "host/SiteHost.h"
#include "host/WrappedText.h"
#include "machines/Machine.h"
#include "site/AtomicFile.h"
#include "site/SiteFile.h"
#include "site/SiteFileError.h"

#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr KeyHelp SaveHelp{"Keys", "Ctrl+S, Ctrl+Shift+S",
                           "save the site, save it under a new name"};
constexpr KeyHelp OpenHelp{"Keys", "Ctrl+O", "open a site file"};

// The chooser opens in the site file's folder, or in the current folder for
// a site never saved (left to itself it may open on a list of recent files,
// where a typed name has no folder to go to), and offers the file's own name
// for saving.
std::string chooseWithToolkit(bool forSaving, const std::string& siteFile) {
    const DialogKeys::Open open;
    Fl_Native_File_Chooser chooser;
    quietNativeChooser();
    chooser.title(forSaving ? "Save Site" : "Open Site");
    chooser.type(forSaving ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                           : Fl_Native_File_Chooser::BROWSE_FILE);
    chooser.filter("Site files\t*.json\nAll files\t*");
    if (forSaving) chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);
    if (char* absolute = ::realpath(folderOf(siteFile).c_str(), nullptr)) {
        chooser.directory(absolute);
        std::free(absolute);
    }
    if (forSaving && !siteFile.empty())
        chooser.preset_file(siteFile.substr(siteFile.rfind('/') + 1).c_str());
    if (chooser.show() != 0 || !chooser.filename()) return "";
    return chooser.filename();
}

// A report's box stays within any screen: its message wrapped to
// ReportWidth characters a line (a path or a list of machines can be long),
// the whole of it on standard error as one line.
constexpr std::size_t ReportWidth = 80, ReportLines = 24;

void alertWithToolkit(const std::string& message) {
    std::string line = message;
    for (char& c : line)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "moundry: %s\n", line.c_str());
    std::fflush(stderr);
    const DialogKeys::Open open;
    fl_message_title("Moundry");
    fl_alert("%s", wrapText(message, ReportWidth, ReportLines).c_str());
}

// Enter and Escape cancel: saving over the file and throwing the changes
// away each take a click of their own.
SiteDocument::CloseChoice askWithToolkit(const std::string& question) {
    QuestionBox box("Moundry", question, {"Cancel", "Save", "Discard"});
    switch (box.ask()) {
    case 1: return SiteDocument::Save;
    case 2: return SiteDocument::Discard;
    default: return SiteDocument::Cancel;
    }
}

}  // namespace

// The toolkit's chooser is GTK's where GTK 2 is installed, and GTK's
// messages are no part of the program's standard error (see the header):
// 1. GTK keeps the files a chooser chose in the user's data folder
//    ($XDG_DATA_HOME, else ~/.local/share) and warns when that folder is
//    missing: it is made first, for the owner only, as the desktop makes it.
// 2. Any other message of GTK or of GLib under it goes nowhere. The program
//    itself never writes through GLib, so nothing of its own is lost.
void quietNativeChooser() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string folder = dataHome && dataHome[0] == '/' ? dataHome
                         : home && home[0] == '/'       ? std::string(home) + "/.local/share"
                                                        : "";
    for (std::size_t slash = folder.empty() ? std::string::npos : 1; slash != std::string::npos;) {
        slash = folder.find('/', slash + 1);
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) break;
    }
    // GLib is there only once the toolkit has loaded GTK for its chooser.
    using Handler = void (*)(const char*, int, const char*, void*);
    using SetDefaultHandler = Handler (*)(Handler, void*);
    if (void* glib = ::dlopen("libglib-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
        if (auto setHandler =
                reinterpret_cast<SetDefaultHandler>(::dlsym(glib, "g_log_set_default_handler")))
            setHandler([](const char*, int, const char*, void*) {}, nullptr);
        ::dlclose(glib);
    }
}

void SiteDocument::attach(SiteHost& siteHost) {
    host = &siteHost;
    chooseFile = [this](bool forSaving) { return chooseWithToolkit(forSaving, fileName()); };
    report = alertWithToolkit;
    warn = [](const std::string& line) { std::fprintf(stderr, "moundry: %s\n", line.c_str()); };
    askBeforeClosing = [this] { return askWithToolkit(question()); };
    start = host->site.state();
    start.rocks.clear();
    start.selected.clear();
    start.viewpoint = SiteState::World;
    start.keyframes.clear();

    host->addCloseCheck([this] { return mayDiscardChanges("closing", changedSinceSaved()); });
    host->shortcuts.add('s', FL_CTRL, SaveHelp, [this] { save(); });
    host->shortcuts.add('s', FL_CTRL | FL_SHIFT, SaveHelp, [this] { saveAs(); });
    host->shortcuts.add('o', FL_CTRL, OpenHelp, [this] { openChosen(); });
}

void SiteDocument::restart() {
    start = host->site.state();
    host->site.savedFile() = SavedFile();
    nextStep = "closing";
}

void SiteDocument::machineAdded(const Machine& machine) {
    start.machines.push_back(poseOf(machine));
    limits.add(machine);
}

void SiteDocument::open(const std::string& fileName) {
    ParameterLimits::ClampedList clamped;
    const SiteState site = loadSiteFile(fileName, start, &limits, &clamped);
    host->restoreSite(site);
    host->site.savedFile() = {fileName, host->site.state()};
    host->site.replaced.emit();
    for (const std::string& line : clamped.lines()) warn(line);
    if (clamped.count > 0) host->showNotice(clamped.notice());
}

void SiteDocument::openChosen() {
    if (!mayDiscardChanges("opening another site", hasUnsavedWork())) return;
    const std::string chosen = chooseFile(false);
    if (chosen.empty()) return;
    try {
        open(chosen);
    } catch (const SiteFileError& error) {
        report(std::string("The site file was not opened.\n") + error.what());
    }
}

bool SiteDocument::save() {
    const std::string& path = fileName();
    return savedOrReported(path.empty() ? withSiteExtension(chooseFile(true)) : path);
}

bool SiteDocument::saveAs() {
    return savedOrReported(withSiteExtension(chooseFile(true)));
}

std::string SiteDocument::withSiteExtension(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A dot after the name's first letter starts an extension (".site" is a
    // hidden name without one). A name that is there already (a file the
    // user chose to replace) stays as chosen.
    struct stat there;
    if (fileName.empty() || nameStart == fileName.size() ||
        fileName.find('.', nameStart + 1) != std::string::npos ||
        ::lstat(fileName.c_str(), &there) == 0)
        return fileName;
    return fileName + SiteExtension;
}

bool SiteDocument::savedOrReported(const std::string& fileName) {
    if (fileName.empty()) return false;  // the chooser was cancelled
    try {
        saveTo(fileName);
        host->showNotice("saved " + fileName.substr(fileName.rfind('/') + 1));
        return true;
    } catch (const SiteFileError& error) {
        report(std::string("The site was not saved.\n") + error.what());
        return false;
    }
}

void SiteDocument::saveTo(const std::string& fileName) {
    const SiteState site = host->site.state();
    saveSiteFile(fileName, site);
    host->site.savedFile() = {fileName, site};
    wasSaved.emit();
}

bool SiteDocument::changedSinceSaved() const {
    const SavedFile& file = host->site.savedFile();
    return !file.path.empty() && host->site.state() != file.site;
}

bool SiteDocument::hasUnsavedWork() const {
    const SavedFile& file = host->site.savedFile();
    return host->site.state() != (file.path.empty() ? start : file.site);
}

void SiteDocument::adoptRestored(const std::string& fileName) {
    // No site has no machines: the restored one differs from this until it
    // is saved.
    host->site.savedFile() = {fileName, SiteState()};
}

const std::string& SiteDocument::fileName() const {
    static const std::string none;
    return host ? host->site.savedFile().path : none;
}

std::string SiteDocument::question() const {
    if (fileName().empty())
        return std::string("The site has changes that were never saved. Save it before ") +
               nextStep + "?";
    return std::string("The site has changed since it was saved. Save it before ") + nextStep + "?";
}

bool SiteDocument::mayDiscardChanges(const char* before, bool changed) {
    if (!changed) return true;
    nextStep = before;
    switch (askBeforeClosing()) {
    case Save: return save();
    case Discard: return true;
    default: return false;
    }
}

void SiteDocument::closeRequested() {
    host->requestClose();
}
