/*
 * Keeps poses in parallel arrays indexed by list position, reading again only the entries whose
 * machine or parameters differ from those recorded.
 */
#include "geometry/SiteGeometry.h"

#include "host/SiteHost.h"
#include "machines/Machine.h"

#include <memory>

const std::vector<PosedMachine>& SiteGeometry::pose(const std::vector<Machine*>& machines) {
    // A change of length drops every entry; a reorder at equal length is caught by the pointer
    // test below.
    if (posedMachines.size() != machines.size()) {
        posedMachines.assign(machines.size(), nullptr);
        posedParameters.assign(machines.size(), {});
        posed.assign(machines.size(), PosedMachine{nullptr, {}});
        readings.assign(machines.size(), 0);
    }
    for (std::size_t i = 0; i < machines.size(); ++i) {
        Machine& machine = *machines[i];
        if (posedMachines[i] == &machine && posedParameters[i] == machine.parameters) continue;
        const MachineShape& shape = shapes.shapeOf(machine);
        posed[i] = PosedMachine{&shape, readPartPoses(machine, shape)};
        // Recorded after the reads, so if one throws, the entry still mismatches and is read on
        // the next call.
        posedMachines[i] = &machine;
        posedParameters[i] = machine.parameters;
        // Counted across the whole list, so a list made anew never gives a
        // machine a count it had before.
        readings[i] = ++lastReading;
    }
    return posed;
}

SiteGeometry& siteGeometry(SiteHost& host) {
    return host.services.shared<SiteGeometry>();
}
