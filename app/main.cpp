#include "app/ChainCommand.h"
#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "app/DesktopWindow.h"
#include "app/ExportCommand.h"
#include "app/GlDriverPreload.h"
#include "app/MoundryWindow.h"
#include "app/PlanCommand.h"
#include "app/RecordCommand.h"
#include "app/Screenshot.h"
#include "app/SiteRoster.h"
#include "app/StandardStreams.h"
#include "app/ZonesCommand.h"
#include "recovery/RecoveryStore.h"
#include "site/SiteFileError.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Reads the command line, builds the work site (from the site file when one
// is given) and runs the toolkit's loop until the window closes, or writes
// the view's picture for --screenshot or the keyframes' recording for
// --record. The window and the machines live
// until the process ends; nothing is deleted at exit.
int main(int argc, char** argv) {
    prepareStandardStreams();  // first, before the X connection takes a descriptor
    CommandLine command = CommandLine::parse(argc, argv);
    if (command.action == CommandLine::Check)
        return runClearanceCheck(command.program, command.check, command.margin, stdout, stderr);
    if (command.action == CommandLine::Chain)
        return printMachineChain(
            command.program,
            {command.chain, command.siteFile, command.json, command.atGiven, command.at}, stdout,
            stderr);
    if (command.action == CommandLine::Zones)
        return runZonesCommand(command.program, command.zones, stdout, stderr);
    if (command.action == CommandLine::Plan)
        return writePlanDrawing(command.program, command.plan, command.siteFile,
                                command.paperGiven ? &command.paper : nullptr, stderr);
    if (command.action != CommandLine::Run) return command.answer();

    // The window's GL driver loads beside the window's building. A picture
    // or a recording keeps its own GL set-up (it may draw offscreen, through
    // another library), and without a display there is no window to show.
    std::unique_ptr<GlDriverPreload> driver;
    const char* display = std::getenv("DISPLAY");
    const bool noWindow =
        !command.screenshot.empty() || !command.record.empty() || !command.exportTo.empty();
    if (!noWindow && display && *display)
        driver = std::make_unique<GlDriverPreload>(GlDriverPreload::mesaLibraries());
    if (noWindow) prepareScreenshot(command);
    static MoundryWindow* window = new MoundryWindow(50, 50);
    addSiteMachines(window);
    makeDesktopWindow(window);
    SiteRecovery& recovery = window->services.get<SiteRecovery>();
    if (!command.siteFile.empty()) {
        try {
            window->services.get<SiteDocument>().open(command.siteFile);
        } catch (const SiteFileError& error) {
            std::fprintf(stderr, "%s: %s\n", command.program.c_str(), error.what());
            return 1;
        }
    } else if (command.recover) {
        recovery.restoreNewest();
    }
    if (!command.exportTo.empty()) return exportSiteFile(window, command);
    if (!command.record.empty()) return recordMotion(window, command);
    if (!command.screenshot.empty()) return writeScreenshot(window, command);
    // Only a run with the window keeps unsaved work for recovery: a picture
    // depends on the site and the options alone.
    recovery.start(RecoveryStore::defaultFolder());
    if (command.titleGiven) window->services.get<SiteTitle>().keepGiven();
    if (driver) driver->wait();
    command.show(window);
    Fl::run();
    recovery.finish();
    return 0;
}
