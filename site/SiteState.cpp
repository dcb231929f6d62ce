/*
 * Compares sites and carries them between the window and a SiteState. captureSite() gathers the
 * machines, rocks, selection, viewpoint, camera and keyframes, and restoreSite() puts them back,
 * finding machines and parameters by name and not by position. Equality goes by the bits of each
 * number, so it also notices differences that == on floats would pass over.
 */
#include "site/SiteState.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/Machine.h"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>

#include <cstring>

namespace {

// Here 0 and -0 differ, though == calls them equal, and a NaN equals an exact copy of itself,
// which == denies.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Order counts: the same parameters in another order make a different pose.
bool samePose(const MachinePose& a, const MachinePose& b) {
    if (a.name != b.name || a.parameters.size() != b.parameters.size()) return false;
    for (size_t i = 0; i < a.parameters.size(); ++i)
        if (a.parameters[i].first != b.parameters[i].first ||
            !sameBits(a.parameters[i].second, b.parameters[i].second))
            return false;
    return true;
}

bool sameKeyframe(const Keyframe& a, const Keyframe& b) {
    if (std::memcmp(&a.seconds, &b.seconds, sizeof a.seconds) != 0 || a.ease != b.ease ||
        a.machines.size() != b.machines.size())
        return false;
    for (size_t i = 0; i < a.machines.size(); ++i)
        if (!samePose(a.machines[i], b.machines[i])) return false;
    return true;
}

// The fields are listed one by one, so one added to CameraPose must be added here or a change to
// it goes unnoticed.
bool sameCamera(const CameraPose& a, const CameraPose& b) {
    return sameBits(a.rotation.x, b.rotation.x) && sameBits(a.rotation.y, b.rotation.y) &&
           sameBits(a.rotation.z, b.rotation.z) && sameBits(a.rotation.w, b.rotation.w) &&
           sameBits(a.distance, b.distance) && sameBits(a.panX, b.panX) &&
           sameBits(a.panY, b.panY) && sameBits(a.centreX, b.centreX) &&
           sameBits(a.centreY, b.centreY) && sameBits(a.centreZ, b.centreZ);
}

// Gives null when no machine has the name; restoreSite() skips such a pose, or selects nothing.
Machine* findMachine(const MoundryWindow& window, const std::string& name) {
    for (Machine* machine : window.machines)
        if (machine->name == name) return machine;
    return nullptr;
}

}  // namespace

bool operator==(const SiteState& a, const SiteState& b) {
    // The sizes come first, because the loops below index both sites by the length of `a`.
    if (a.machines.size() != b.machines.size() || a.rocks.size() != b.rocks.size() ||
        a.selected != b.selected || a.viewpoint != b.viewpoint || !sameCamera(a.camera, b.camera) ||
        a.keyframes.size() != b.keyframes.size())
        return false;
    for (size_t i = 0; i < a.keyframes.size(); ++i)
        if (!sameKeyframe(a.keyframes[i], b.keyframes[i])) return false;
    for (size_t i = 0; i < a.machines.size(); ++i)
        if (!samePose(a.machines[i], b.machines[i])) return false;
    for (size_t i = 0; i < a.rocks.size(); ++i)
        if (!sameBits(a.rocks[i].x, b.rocks[i].x) || !sameBits(a.rocks[i].y, b.rocks[i].y) ||
            !sameBits(a.rocks[i].z, b.rocks[i].z))
            return false;
    return true;
}

bool operator!=(const SiteState& a, const SiteState& b) {
    return !(a == b);
}

MachinePose poseOf(const Machine& machine) {
    MachinePose pose{machine.name, {}};
    // Names and values are matched by index, so parameterNames must be at least as long as
    // parameters.
    for (size_t i = 0; i < machine.parameters.size(); ++i)
        pose.parameters.emplace_back(machine.parameterNames[i], machine.parameters[i]);
    return pose;
}

SiteState captureSite(const MoundryWindow& window) {
    SiteState site;
    for (const Machine* machine : window.machines) site.machines.push_back(poseOf(*machine));
    site.rocks = window.rocks;
    // With no machine selected, or neither button below pressed, the site keeps the defaults of a
    // new SiteState.
    if (window.selectedMachine) site.selected = window.selectedMachine->name;
    if (window.driverButton->value())
        site.viewpoint = SiteState::Driver;
    else if (window.machineButton->value())
        site.viewpoint = SiteState::Chase;
    // The last drag's turn is part of the orientation shown. With none, the
    // orientation is taken as it is (the product would turn a -0 into 0).
    const OrbitCamera& camera = window.view->camera;
    const Quaternion& drag = camera.dragRotation;
    // The rotation (0, 0, 0, 1) turns nothing, so it counts as no drag.
    const bool dragged = drag.x != 0 || drag.y != 0 || drag.z != 0 || drag.w != 1;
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
        // A machine the window lacks is passed over, and one the site does not mention keeps its
        // present parameters.
        if (!machine) continue;
        for (const auto& [label, value] : pose.parameters)
            for (size_t i = 0; i < machine->parameterNames.size(); ++i)
                if (machine->parameterNames[i] == label) machine->parameters[i] = value;
    }
    window.rocks = site.rocks;
    window.player.rewind();
    window.keyframes.keyframes = site.keyframes;

    // Indexed by the viewpoint's value, so the order must match the enum, as ViewpointNames in the
    // site reader must.
    Fl_Button* buttons[] = {window.worldButton, window.machineButton, window.driverButton};
    buttons[site.viewpoint]->setonly();

    OrbitCamera& camera = window.view->camera;
    camera.rotation = site.camera.rotation;
    // A captured rotation already includes the drag; keeping the old one would turn the view a
    // second time.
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
    // Browser lines count from 1. The test for null matters when nothing is selected, as a line
    // without data would match it.
    for (int line = 1; line <= window.machineList->size(); ++line)
        if (window.machineList->data(line) == selected && selected)
            window.machineList->select(line);
    // Called last, and with null too, so that the sliders and the redraw take up the values
    // restored above.
    window.selectMachine(selected);
}
