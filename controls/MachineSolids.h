#ifndef MOUNDRY_CONTROLS_MACHINESOLIDS_H
#define MOUNDRY_CONTROLS_MACHINESOLIDS_H

#include "geometry/MachineClearance.h"
#include "geometry/SiteShapes.h"

#include <vector>

class Machine;

// The site's machines as solids where they stand, for picking. Each
// machine's shape is read once; where its parts stand is read again only
// when its parameters have changed since the last call, since a machine's
// pose is its parameters and nothing else. A GL context must be current.
class MachineSolids {
public:
    // Every machine in list order, where it stands now.
    const std::vector<PosedMachine>& pose(const std::vector<Machine*>& machines);

private:
    SiteShapes shapes;
    std::vector<const Machine*> posedMachines;        // whose poses `posed` holds
    std::vector<std::vector<float>> posedParameters;  // their parameters then
    std::vector<PosedMachine> posed;
};

#endif
