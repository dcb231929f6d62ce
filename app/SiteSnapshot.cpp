/*
 * Copies what the window shows into a SiteState and writes such a state back over a running
 * window. Neither direction creates or removes machines: a state refers to them by name, and
 * findMachine turns names back into pointers to those the window already has. When a state is
 * written back the selection comes last, as it brings the sliders and the view up to date.
 */
#include "app/SiteSnapshot.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/Machine.h"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>

namespace {

Machine* findMachine(const MoundryWindow& window, const std::string& name) {
    for (Machine* machine : window.machines)
        if (machine->name == name) return machine;
    return nullptr;
}

}  // namespace

SiteState captureSite(const MoundryWindow& window) {
    SiteState site;
    for (const Machine* machine : window.machines) site.machines.push_back(poseOf(*machine));
    site.rocks = window.rocks;
    if (window.selectedMachine) site.selected = window.selectedMachine->name;
    if (window.driverButton->value())
        site.viewpoint = SiteState::Driver;
    else if (window.machineButton->value())
        site.viewpoint = SiteState::Chase;
    // The last drag's turn is part of the orientation shown. With none, the
    // orientation is taken as it is (the product would turn a -0 into 0).
    const OrbitCamera& camera = window.view->camera;
    const Quaternion& drag = camera.dragRotation;
    const bool dragged = drag.x != 0 || drag.y != 0 || drag.z != 0 || drag.w != 1;
    // Folding the drag in lets restoreSite start with a fresh dragRotation; keeping both would
    // apply the same turn twice.
    site.camera.rotation = dragged ? drag * camera.rotation : camera.rotation;
    site.camera.distance = camera.distance;
    site.camera.panX = camera.panX;
    site.camera.panY = camera.panY;
    site.camera.centreX = camera.centreX;
    site.camera.centreY = camera.centreY;
    site.camera.centreZ = camera.centreZ;
    site.keyframes = window.keyframes.keyframes;
    return site;
}

void restoreSite(MoundryWindow& window, const SiteState& site) {
    for (const MachinePose& pose : site.machines) {
        Machine* machine = findMachine(window, pose.name);
        if (!machine) continue;
        // Values are matched by label, not position, so a pose listing its parameters in another
        // order restores the same; a label the machine lacks is passed over.
        for (const auto& [label, value] : pose.parameters)
            for (size_t i = 0; i < machine->parameterNames.size(); ++i)
                if (machine->parameterNames[i] == label) machine->parameters[i] = value;
    }
    window.rocks = site.rocks;
    window.player.rewind();
    window.keyframes.keyframes = site.keyframes;

    Fl_Button* buttons[] = {window.worldButton, window.machineButton, window.driverButton};
    // The enumerator's value is the index, so the array must keep SiteState's order: Chase,
    // captured from machineButton, has to be 1 and Driver 2.
    buttons[site.viewpoint]->setonly();

    OrbitCamera& camera = window.view->camera;
    camera.rotation = site.camera.rotation;
    camera.dragRotation = Quaternion();
    camera.dragMode = OrbitCamera::Idle;
    camera.distance = site.camera.distance;
    camera.panX = site.camera.panX;
    camera.panY = site.camera.panY;
    camera.centreX = site.camera.centreX;
    camera.centreY = site.camera.centreY;
    camera.centreZ = site.camera.centreZ;

    // The list line and the sliders follow the chosen machine; selecting
    // also asks the view to redraw.
    Machine* selected = findMachine(window, site.selected);
    window.machineList->deselect();
    // Browser lines count from 1. With nothing chosen, a line without data would equal the null
    // pointer, hence the extra test of selected.
    for (int line = 1; line <= window.machineList->size(); ++line)
        if (window.machineList->data(line) == selected && selected)
            window.machineList->select(line);
    window.selectMachine(selected);
}
