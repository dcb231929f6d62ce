#ifndef MOUNDRY_APP_EXPORTCOMMAND_H
#define MOUNDRY_APP_EXPORTCOMMAND_H

class CommandLine;
class MoundryWindow;

// For --export, after prepareScreenshot and with the site opened: writes the
// site as the command's glTF file, drawn offscreen with the window never
// shown, and returns the exit status: 0, or 1 after printing why to
// standard error (nothing is left written then).
int exportSiteFile(MoundryWindow* window, const CommandLine& command);

#endif
