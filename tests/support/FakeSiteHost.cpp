/*
 * Keeps the site in plain fields and converts it to and from a SiteState. Machines are matched by
 * name and parameters by label, so a saved state holds no pointers to the machines and can be
 * restored onto another list.
 */
#include "support/FakeSiteHost.h"

#include "machines/Machine.h"

// A machine that is not in the list leaves the current choice as it was.
void FakeSiteHost::chooseMachine(Machine* machine) {
    for (Machine* listed : machines)
        if (listed == machine) chosen = machine;
}

void FakeSiteHost::addRock() {
    float x, y, z;
    // No rock is added when no machine is chosen or the chosen one reports no tool position.
    if (chosen && chosen->getToolPosition(x, y, z)) rocks.emplace_back(x, y, z);
}

SiteState FakeSiteHost::captureSite() const {
    SiteState site;
    for (const Machine* machine : machines) site.machines.push_back(poseOf(*machine));
    site.rocks = rocks;
    if (chosen) site.selected = chosen->name;
    site.viewpoint = shownViewpoint;
    site.camera.rotation = camera.rotation;
    site.camera.distance = camera.distance;
    site.camera.panX = camera.panX;
    site.camera.panY = camera.panY;
    return site;
}

void FakeSiteHost::restoreSite(const SiteState& site) {
    for (const MachinePose& pose : site.machines)
        for (Machine* machine : machines) {
            // Machines and labels without a match keep their present values.
            if (machine->name != pose.name) continue;
            for (const auto& [label, value] : pose.parameters)
                for (std::size_t i = 0; i < machine->parameterNames.size(); ++i)
                    if (machine->parameterNames[i] == label) machine->parameters[i] = value;
        }
    rocks = site.rocks;
    // Cleared first, so a saved name that matches no machine leaves none chosen.
    chosen = nullptr;
    for (Machine* machine : machines)
        if (machine->name == site.selected) chosen = machine;
    shownViewpoint = site.viewpoint;
    camera.rotation = site.camera.rotation;
    camera.distance = site.camera.distance;
    camera.panX = site.camera.panX;
    camera.panY = site.camera.panY;
    ++selectionsShown;
}
