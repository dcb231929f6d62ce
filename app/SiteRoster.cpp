#include "app/SiteRoster.h"

#include "app/MoundryWindow.h"
#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"

std::vector<std::unique_ptr<Machine>> createSiteMachines() {
    // Name, then X, Z, Orientation and the machine's own joints. The list
    // numbers the machines in this order.
    std::vector<std::unique_ptr<Machine>> machines;
    machines.emplace_back(new Bulldozer("Bulldozer", 10, -70, 90, 0));
    machines.emplace_back(new Excavator("Excavator", 70, 10, 180, 0, 45, 100, 50));
    machines.emplace_back(new DumpTruck("DumpTruck", -70, 0, 270, 0));
    machines.emplace_back(new TruckCrane("TruckCrane", 0, 70, 180, 0, 0, 0.5f, 0.5f, 4));
    return machines;
}

ParameterLimits siteMachineLimits() {
    ParameterLimits limits;
    for (const std::unique_ptr<Machine>& machine : createSiteMachines()) limits.add(*machine);
    return limits;
}

void addSiteMachines(MoundryWindow* window) {
    for (std::unique_ptr<Machine>& machine : createSiteMachines())
        window->addMachine(machine.release());
}
