#ifndef MOUNDRY_APP_CHECKCOMMAND_H
#define MOUNDRY_APP_CHECKCOMMAND_H

#include <cstdio>
#include <string>

// moundry --check FILE: reads the site file, checks every pair of machines
// and prints one line each on `out`, the clearances in the site's unit.
// A pair nearer than `margin` (in that unit; below 0: none) counts as a
// clash. Returns 0 when nothing clashes, 3 when something does, and 1 after the message of a file that cannot be opened
// (the same as when the window opens it) or of a missing GL on `err`. Shows
// no window and needs no display.
int runClearanceCheck(const std::string& program, const std::string& path, double margin,
                      std::FILE* out, std::FILE* err);

#endif
