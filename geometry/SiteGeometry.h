#ifndef MOUNDRY_GEOMETRY_SITEGEOMETRY_H
#define MOUNDRY_GEOMETRY_SITEGEOMETRY_H

#include "geometry/MachineClearance.h"
#include "geometry/SiteShapes.h"

#include <cstddef>
#include <vector>

class Machine;
class SiteHost;

// The site's machines as solids where they stand, kept once for every
// feature that needs their surfaces (the pick, the clearance). Each
// machine's shape is read once, the first time it is asked for; where its
// parts stand is read again only when its parameters have changed since it
// was last read, since a machine's pose is its parameters and nothing else.
// Nothing is read before a feature asks, so while none is in use nothing is
// drawn outside the view's pass and the clearance module stays unloaded.
class SiteGeometry {
public:
    // Every machine in list order, where it stands now. A GL context must
    // be current. Throws what reading a shape or a pose throws; the machines
    // read before it keep their new poses.
    const std::vector<PosedMachine>& pose(const std::vector<Machine*>& machines);
    // For each machine in list order, how many times its pose has been read:
    // a feature that keeps what it measured on the poses measures again
    // where this moved on since.
    const std::vector<unsigned long>& poseReadings() const { return readings; }

private:
    SiteShapes shapes;
    std::vector<const Machine*> posedMachines;        // whose poses `posed` holds
    std::vector<std::vector<float>> posedParameters;  // their parameters then
    std::vector<PosedMachine> posed;
    std::vector<unsigned long> readings;
    unsigned long lastReading = 0;
};

// The host's one SiteGeometry, made the first time a feature asks for it.
SiteGeometry& siteGeometry(SiteHost& host);

#endif
