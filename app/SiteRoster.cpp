#include "app/SiteRoster.h"

#include "app/MoundryWindow.h"
#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"

void addSiteMachines(MoundryWindow* window) {
    // Name, then X, Z, Orientation and the machine's own joints. The list
    // numbers the machines in this order.
    window->addMachine(new Bulldozer("Bulldozer", 10, -70, 90, 0));
    window->addMachine(new Excavator("Excavator", 70, 10, 180, 0, 45, 100, 50));
}
