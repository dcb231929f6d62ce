#ifndef MOUNDRY_APP_SITEROSTER_H
#define MOUNDRY_APP_SITEROSTER_H

class MoundryWindow;

// Creates the work site's machines with their start poses and registers each
// with the window right after creating it, in list order. The machines live
// until the process ends.
void addSiteMachines(MoundryWindow* window);

#endif
