#ifndef MOUNDRY_APP_SITEROSTER_H
#define MOUNDRY_APP_SITEROSTER_H

#include <vector>

class Machine;
class MoundryWindow;

// The work site's machines with their start poses, in list order; the
// caller owns them.
std::vector<Machine*> makeSiteMachines();

// Creates the work site's machines and registers each with the window, in
// list order. The machines live until the process ends.
void addSiteMachines(MoundryWindow* window);

#endif
