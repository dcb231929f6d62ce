/*
 * Keeps one posed solid per machine slot and, on each call, rebuilds just the slots whose machine
 * pointer or parameters differ from those stored last time.
 */
#include "controls/MachineSolids.h"

#include "machines/Machine.h"

const std::vector<PosedMachine>& MachineSolids::pose(const std::vector<Machine*>& machines) {
    // A changed count empties every slot; the null pointers match no machine, so the loop refills
    // them all.
    if (posedMachines.size() != machines.size()) {
        posedMachines.assign(machines.size(), nullptr);
        posedParameters.assign(machines.size(), {});
        posed.assign(machines.size(), PosedMachine{nullptr, {}});
    }
    for (std::size_t i = 0; i < machines.size(); ++i) {
        Machine& machine = *machines[i];
        if (posedMachines[i] == &machine && posedParameters[i] == machine.parameters) continue;
        const MachineShape& shape = shapes.shapeOf(machine);
        posed[i] = PosedMachine{&shape, readPartPoses(machine, shape)};
        posedMachines[i] = &machine;
        posedParameters[i] = machine.parameters;
    }
    return posed;
}
