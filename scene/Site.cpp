/*
 * Reads and writes the site through a set of pointers, which start at the site's own parts and can
 * be redirected elsewhere. A snapshot is taken by copying those parts out by value, and put back
 * by matching machines and parameters by name, so no machine is created or removed. The plan
 * settings and plan sight are held directly and do not move with the pointers.
 */
#include "scene/Site.h"

#include "machines/Machine.h"

#include <utility>

// The pointers lead into this object's own member, which a copied Site would still share with the
// first.
Site::Site()
    : places{&own.machines, &own.rocks, &own.chosenMachine, &own.keyframes, &own.camera, &own} {
}

void Site::standOver(const Places& kept) {
    places = kept;
}

Machine* Site::machineNamed(const std::string& name) const {
    for (Machine* machine : machines())
        if (machine->name == name) return machine;
    return nullptr;
}

CameraPose Site::cameraPose() const {
    const OrbitCamera& shown = camera();
    CameraPose pose;
    // The last drag's turn is part of the orientation shown. With none, the
    // orientation is taken as it is (the product would turn a -0 into 0).
    const Quaternion& drag = shown.dragRotation;
    // (0, 0, 0, 1) is the identity, meaning no turn.
    const bool dragged = drag.x != 0 || drag.y != 0 || drag.z != 0 || drag.w != 1;
    pose.rotation = dragged ? drag * shown.rotation : shown.rotation;
    pose.distance = shown.distance;
    pose.panX = shown.panX;
    pose.panY = shown.panY;
    pose.centreX = shown.centreX;
    pose.centreY = shown.centreY;
    pose.centreZ = shown.centreZ;
    return pose;
}

void Site::setCameraPose(const CameraPose& pose) {
    OrbitCamera& shown = camera();
    shown.rotation = pose.rotation;
    // The pose's rotation already includes any drag, so a leftover turn here would be applied
    // twice.
    shown.dragRotation = Quaternion();
    shown.dragMode = OrbitCamera::Idle;
    shown.distance = pose.distance;
    shown.panX = pose.panX;
    shown.panY = pose.panY;
    shown.centreX = pose.centreX;
    shown.centreY = pose.centreY;
    shown.centreZ = pose.centreZ;
}

SiteState Site::state() const {
    SiteState site;
    for (const Machine* machine : machines()) site.machines.push_back(poseOf(*machine));
    site.rocks = rocks();
    if (chosen()) site.selected = chosen()->name;
    site.viewpoint = viewpoint();
    site.camera = cameraPose();
    site.keyframes = keyframes();
    site.plan = planSettings;
    site.planSight = sight;
    return site;
}

void Site::setPoses(const std::vector<MachinePose>& poses) {
    for (const MachinePose& pose : poses) {
        Machine* machine = machineNamed(pose.name);
        if (!machine) continue;
        // Parameters are matched by label, not position, so their order may differ; those the pose
        // does not mention keep their values.
        for (const auto& [label, value] : pose.parameters)
            for (size_t i = 0; i < machine->parameterNames.size(); ++i)
                if (machine->parameterNames[i] == label) machine->parameters[i] = value;
    }
}

void Site::assign(const SiteState& site) {
    setPoses(site.machines);
    rocks() = site.rocks;
    keyframes() = site.keyframes;
    showViewpoint(site.viewpoint);
    setCameraPose(site.camera);
    // The choice is stored as a name and looked up again here; a name no machine has leaves none
    // chosen.
    setChosen(machineNamed(site.selected));
    planSettings = site.plan;
    sight = site.planSight;
}
