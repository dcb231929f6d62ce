/*
 * Turns the site as it stands into a drawing file when Ctrl+P is pressed. attach() must run first,
 * as it sets the host and the chooser that the other methods use without checking. saveChosen()
 * hands the chosen path to save(), which poses the machines, builds a PlanDrawing from them and
 * passes it to PlanFile.
 */
#include "drawing/PlanDrawingCommand.h"

#include "drawing/PlanDrawing.h"
#include "drawing/PlanFile.h"
#include "geometry/SiteGeometry.h"
#include "host/DialogKeys.h"
#include "host/SiteHost.h"
#include "picture/PictureCommands.h"
#include "site/AtomicFile.h"
#include "site/SiteDocument.h"

#include <FL/Fl_Native_File_Chooser.H>

#include <cstdlib>
#include <exception>

namespace {

// The chooser's types, in the order of its filter, and their extensions.
const char* const Filter = "PDF drawing\t*.pdf\nSVG drawing\t*.svg\nDXF drawing (CAD)\t*.dxf";
// Indexed by the chooser's filter_value(), so a type added to Filter needs its extension at the
// same place here.
const char* const Extensions[] = {".pdf", ".svg", ".dxf"};

// The site file's name without its folder and its ".json" (".moundry.json"
// kept to "name"), for the drawing's suggested name.
std::string stemOf(const std::string& siteFile) {
    // Without a slash, rfind's npos plus 1 wraps to 0 and the whole name stays. The endings come
    // off in order: "yard.moundry.json" becomes "yard.moundry", then "yard".
    std::string name = siteFile.substr(siteFile.rfind('/') + 1);
    for (const char* ending : {".json", ".moundry"})
        if (name.size() > std::string(ending).size() &&
            name.compare(name.size() - std::string(ending).size(), std::string::npos, ending) == 0)
            name.erase(name.size() - std::string(ending).size());
    return name.empty() ? "site" : name;
}

std::string chooseWithToolkit(const std::string& siteFile) {
    const DialogKeys::Open open;
    Fl_Native_File_Chooser chooser;
    quietNativeChooser();
    chooser.title("Save Plan Drawing");
    chooser.type(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    chooser.filter(Filter);
    chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);
    // realpath allocates its result, so it is freed here; for a folder it cannot resolve it gives
    // null and the chooser gets no directory.
    if (char* absolute = ::realpath(folderOf(siteFile).c_str(), nullptr)) {
        chooser.directory(absolute);
        std::free(absolute);
    }
    chooser.preset_file((stemOf(siteFile) + "-plan.pdf").c_str());
    // A cancelled chooser and a failed one both give the empty choice.
    if (chooser.show() != 0 || !chooser.filename()) return "";
    std::string chosen = chooser.filename();
    // A name typed without an extension takes the chosen type's.
    const int type = chooser.filter_value();
    // An ending formOf() doesn't know counts as none: "yard.v2" with the SVG type becomes
    // "yard.v2.svg".
    if (PlanFile::formOf(chosen) == PlanFile::Unknown && type >= 0 && type < 3)
        chosen += Extensions[type];
    return chosen;
}

}  // namespace

void PlanDrawingCommand::attach(SiteHost& siteHost) {
    host = &siteHost;
    host->services.offer(*this);
    const SiteDocument& siteFile = host->services.get<SiteDocument>();
    // The file's name is read at each call, not now. This replaces any chooser set before
    // attach().
    chooseFile = [&siteFile] { return chooseWithToolkit(siteFile.fileName()); };
    host->shortcuts.add('p', FL_CTRL, PictureHelp, [this] { saveChosen(); });
}

void PlanDrawingCommand::saveChosen() {
    const std::string chosen = chooseFile();
    if (!chosen.empty()) save(chosen);
}

std::string PlanDrawingCommand::save(const std::string& path) {
    const std::string& siteFile = host->services.get<SiteDocument>().fileName();
    try {
        // Working out the zones in PlanDrawing::of needs the view's GL context current.
        host->makeViewCurrent();
        const std::vector<Machine*>& machines = host->site.machines();
        const std::vector<PosedMachine>& posed = siteGeometry(*host).pose(machines);
        const std::string name =
            siteFile.empty() ? "start site" : siteFile.substr(siteFile.rfind('/') + 1);
        const PlanDrawing drawing = PlanDrawing::of(machines, posed, host->site.rocks(),
                                                    host->site.plan(), name, PlanDrawing::today());
        PlanFile::write(path, drawing);
    } catch (const std::exception& error) {
        host->showNotice(std::string("No plan drawing saved: ") + error.what());
        return "";
    }
    host->showNotice("Plan drawing saved to " + path);
    return path;
}
