/*
 * Creates the site's machines and prepares them for a window or for a command without one. Each
 * call of createSiteMachines builds a fresh set, so the window, the limits and the commands share
 * the same order and start values but no objects. A command calls readCommandSite to fill its
 * machines and site, then poseSiteMachines to put the one into the poses of the other.
 */
#include "app/SiteRoster.h"

#include "app/MoundryWindow.h"
#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"
#include "motion/KeyframeTrack.h"
#include "scene/MachinePose.h"
#include "site/SiteFile.h"
#include "site/SiteFileError.h"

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

bool readCommandSite(const std::string& program, const std::string& path,
                     std::vector<std::unique_ptr<Machine>>& machines, SiteState& site,
                     std::FILE* err) {
    // Replaces whatever the caller's vector held, and stays filled even when reading fails; site
    // is assigned only on success.
    machines = createSiteMachines();
    SiteState start;
    ParameterLimits limits;
    for (const std::unique_ptr<Machine>& machine : machines) {
        start.machines.push_back(poseOf(*machine));
        limits.add(*machine);
    }
    ParameterLimits::ClampedList clamped;
    try {
        site = loadSiteFile(path, start, &limits, &clamped);
    } catch (const SiteFileError& error) {
        std::fprintf(err, "%s: %s\n", program.c_str(), error.what());
        return false;
    }
    for (const std::string& line : clamped.lines())
        std::fprintf(err, "%s: %s\n", program.c_str(), line.c_str());
    return true;
}

// The pointers returned are borrowed from owned and are valid only while it keeps its machines.
std::vector<Machine*> poseSiteMachines(const std::vector<std::unique_ptr<Machine>>& owned,
                                       const SiteState& site, std::optional<double> motionAt) {
    std::vector<Machine*> machines;
    for (const std::unique_ptr<Machine>& machine : owned) machines.push_back(machine.get());
    KeyframeTrack track;
    // A motionAt of 0 differs from none: 0 uses the site's keyframes if it has some, none uses the
    // site's own poses.
    if (motionAt && !site.keyframes.empty())
        track.keyframes = site.keyframes;
    else
        track.keyframes.push_back({0, site.machines});
    track.pose(motionAt.value_or(0), machines);
    return machines;
}
