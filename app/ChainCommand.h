#ifndef MOUNDRY_APP_CHAINCOMMAND_H
#define MOUNDRY_APP_CHAINCOMMAND_H

#include <cstdio>
#include <string>

struct ChainRequest {
    std::string machine;   // the machine's name in the list ("Excavator")
    std::string siteFile;  // empty: the start site
    bool json = false;
    bool atGiven = false;  // --at: that time of the keyframed motion
    double at = 0;
};

// moundry --chain NAME [--json] [--at SECONDS] [FILE]: prints the named
// machine's transform chain at the site's pose on `out`, one operation with
// the accumulated matrix after it at a time, then the drawn chain's end and
// the tool point, as text or as JSON. Returns 0; 2 with the list of the
// site's machines for a name not among them; 1 after the message of a file
// that cannot be opened (as when the window opens it) or of a missing GL on
// `err`. Shows no window and needs no display.
int printMachineChain(const std::string& program, const ChainRequest& request, std::FILE* out,
                      std::FILE* err);

#endif
