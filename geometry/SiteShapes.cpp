/*
 * Keeps each machine's captured shape by its address and reads only the part poses anew at every
 * call.
 */
#include "geometry/SiteShapes.h"

#include "machines/Machine.h"

std::vector<PosedMachine> SiteShapes::pose(const std::vector<Machine*>& machines) {
    std::vector<PosedMachine> posed;
    posed.reserve(machines.size());
    for (Machine* machine : machines) {
        const MachineShape& shape = shapeOf(*machine);
        // The pointer refers to the shape kept in this object, so a PosedMachine must not outlive
        // it.
        posed.push_back({&shape, readPartPoses(*machine, shape)});
    }
    return posed;
}

const MachineShape& SiteShapes::shapeOf(Machine& machine) {
    std::unique_ptr<MachineShape>& shape = shapes[&machine];
    if (!shape) shape = std::make_unique<MachineShape>(MachineShape::capture(machine));
    return *shape;
}
