#ifndef MOUNDRY_APP_SITEROSTER_H
#define MOUNDRY_APP_SITEROSTER_H

#include "site/ParameterLimits.h"

#include <memory>
#include <vector>

class Machine;
class MoundryWindow;

// The work site's machines with their start poses, in list order.
std::vector<std::unique_ptr<Machine>> createSiteMachines();

// The slider ranges and start values of those machines, which a site file's
// parameters are held to.
ParameterLimits siteMachineLimits();

// Creates the site's machines and registers each with the window right after
// creating it, in list order. The machines live until the process ends.
void addSiteMachines(MoundryWindow* window);

#endif
