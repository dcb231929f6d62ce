#ifndef MOUNDRY_APP_ZONESCOMMAND_H
#define MOUNDRY_APP_ZONESCOMMAND_H

#include <cstdio>
#include <string>

// moundry --zones FILE: reads the site file and prints, one line a machine
// on `out`, its tail swing and working reach radius in the site's unit.
// Returns 0, or 1 after the message of a file that cannot be opened (the
// same as when the window opens it) or of a missing GL on `err`. Shows no
// window and needs no display.
int runZonesCommand(const std::string& program, const std::string& path, std::FILE* out,
                    std::FILE* err);

#endif
