#ifndef MOUNDRY_GEOMETRY_SITESHAPES_H
#define MOUNDRY_GEOMETRY_SITESHAPES_H

#include "geometry/MachineClearance.h"

#include <memory>
#include <unordered_map>
#include <vector>

class Machine;

// The site's machines as solids: each machine's shape is read once, the
// first time it is posed, and kept; each pose only reads where its parts
// stand. A GL context must be current for pose().
class SiteShapes {
public:
    // Every machine in list order, where its parts stand now.
    std::vector<PosedMachine> pose(const std::vector<Machine*>& machines);
    // The machine's shape, read now when it was not read before.
    const MachineShape& shapeOf(Machine& machine);

private:
    std::unordered_map<const Machine*, std::unique_ptr<MachineShape>> shapes;
};

#endif
