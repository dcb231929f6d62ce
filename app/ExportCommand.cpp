/*
 * Makes a GL context current, writes the site, and turns a std::exception from either step into
 * exit status 1.
 */
#include "app/ExportCommand.h"

#include "app/CommandLine.h"
#include "app/MoundryWindow.h"
#include "export/SiteExport.h"
#include "picture/OffscreenContext.h"

#include <cstdio>
#include <stdexcept>

int exportSiteFile(MoundryWindow* window, const CommandLine& command) {
    try {
        // Comes first, since the write draws without a shown window.
        OffscreenContext::shared().makeCurrent(1, 1);
        SiteExport::write(*window, command.exportTo);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", command.program.c_str(), error.what());
        return 1;
    }
    return 0;
}
