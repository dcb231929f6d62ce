#ifndef MOUNDRY_APP_CHECKCOMMAND_H
#define MOUNDRY_APP_CHECKCOMMAND_H

#include <cstdio>
#include <string>

// moundry --check FILE: reads the site file, checks every pair of machines
// and prints one line each on `out`. Returns 0 when nothing clashes, 3 when
// something does, and 1 after the message of a file that cannot be opened
// (the same as when the window opens it) or of a missing GL on `err`. Shows
// no window and needs no display.
int runClearanceCheck(const std::string& program, const std::string& path, std::FILE* out,
                      std::FILE* err);

#endif
