#ifndef MOUNDRY_SITE_SITEDOCUMENT_H
#define MOUNDRY_SITE_SITEDOCUMENT_H

#include "scene/Signal.h"
#include "scene/SiteState.h"
#include "site/ParameterLimits.h"

#include <functional>
#include <string>

class Machine;
class SiteHost;

// Readies the toolkit's file chooser (GTK's where it is installed) so that
// it keeps quiet on standard error; called before each chooser is shown.
void quietNativeChooser();

// The site's file: which file the site came from or was last saved to, the
// site as it was then, and the commands Ctrl+S (save), Ctrl+Shift+S (save
// under a new name) and Ctrl+O (open). Closing the window asks first when a
// site that came from a file, or was saved, has changed since; a site never
// saved closes at once (its recovery file keeps it). Opening another site
// asks first over any change, saved before or not. A file opened replaces
// the site as a whole (the host's site replaced).
class SiteDocument {
public:
    enum CloseChoice { Cancel, Save, Discard };
    // What a name chosen for saving without an extension of its own gets,
    // so that the open dialog's filter and the desktop know the file.
    static constexpr const char* SiteExtension = ".moundry.json";

    // Binds the keys and the check before the window closes, and notes the
    // site's start (what a file leaving something out gets): the world
    // camera as it is now and the machines listed so far.
    void attach(SiteHost& host);
    // Forgets the site's file and the site saved, and notes the site shown
    // now as the start, as for a program just started on it.
    void restart();
    // Notes a machine's start pose (what a file leaving it out gets); called
    // as the host lists it.
    void machineAdded(const Machine& machine);

    // Replaces the site with the file's in one step; on a bad file throws
    // SiteFileError and leaves the site as it was. A parameter beyond its
    // slider's range loads clamped to it (see ParameterLimits), with a line
    // for each on standard error (`warn`) and a notice over the view.
    void open(const std::string& path);
    // Ctrl+O: asks for a file and opens it; a bad file is reported and the
    // site stays.
    void openChosen();
    // The name chosen for saving, with SiteExtension when it has no
    // extension and names nothing yet ("quarry" saves as
    // "quarry.moundry.json").
    static std::string withSiteExtension(const std::string& fileName);
    // Ctrl+S: saves to the site's file, asking for a name the first time.
    // Returns whether the site was saved; a failure is reported.
    bool save();
    // Ctrl+Shift+S: asks for a name and saves there.
    bool saveAs();
    // Writes the site to `path`, which becomes the site's file; throws
    // SiteFileError and changes nothing on failure.
    void saveTo(const std::string& path);

    // Whether the site came from a file or was saved, and differs from it now.
    bool changedSinceSaved() const;
    // Whether the site holds anything a close would lose: it differs from
    // its file, or (never saved) from the start site.
    bool hasUnsavedWork() const;
    // The site the window starts with, which a file's left-out values get.
    const SiteState& startSite() const { return start; }

    // The site shown now was brought back from recovery: it belongs to
    // `fileName` (empty: none) and is unsaved until the next save. The
    // site's file is kept by the site (Site::savedFile), so an undo of the
    // restore gives it back with the rest.
    void adoptRestored(const std::string& fileName);
    // Emitted after the site was saved to its file.
    Signal<> wasSaved;
    // The window's close request (the title bar, Escape): closes it unless
    // the user keeps a changed site.
    void closeRequested();

    // The site's file, empty when it was never opened or saved.
    const std::string& fileName() const;

    // The question askBeforeClosing puts, naming what waits on the answer:
    // closing the window or opening another site.
    std::string question() const;

    // How the document talks to the user; tests replace these. By default
    // the toolkit's native file chooser (for saving when `forSaving`; an
    // empty name is a cancel), an alert, and a three-way question.
    std::function<std::string(bool forSaving)> chooseFile;
    std::function<void(const std::string& message)> report;
    std::function<CloseChoice()> askBeforeClosing;
    // Writes a line on standard error after the program's name ("moundry:
    // quarry.moundry.json: machines[1].parameters.Spin: ...").
    std::function<void(const std::string& line)> warn;

private:
    // Asks to save a changed site before it is replaced or closed (`before`
    // says which, as the question puts it); returns whether to go on.
    bool mayDiscardChanges(const char* before, bool changed);
    // Saves to the file (none: a cancelled chooser) and reports a failure.
    bool savedOrReported(const std::string& fileName);

    SiteHost* host = nullptr;
    SiteState start;
    ParameterLimits limits;  // the machines' ranges and start values, as listed
    const char* nextStep = "closing";
};

#endif
