/*
 * Reads a site, poses its machines, measures each one's zones from its shapes and prints them as
 * text. Measuring ends before printing starts, so a failure there leaves `out` without a partial
 * list.
 */
#include "app/ZonesCommand.h"

#include "app/SiteRoster.h"
#include "geometry/MachineZones.h"
#include "geometry/SiteShapes.h"
#include "machines/Machine.h"
#include "picture/OffscreenContext.h"

#include <memory>
#include <stdexcept>
#include <vector>

int runZonesCommand(const std::string& program, const std::string& path, std::FILE* out,
                    std::FILE* err) {
    std::vector<std::unique_ptr<Machine>> owned;
    SiteState site;
    if (!readCommandSite(program, path, owned, site, err)) return 1;
    const std::vector<Machine*> machines = poseSiteMachines(owned, site);

    std::vector<MachineZones> zones;
    try {
        // The context is made current before any shape is read; a runtime_error from here on
        // becomes the message on `err` and status 1.
        OffscreenContext::shared().makeCurrent(1, 1);
        SiteShapes shapes;
        for (Machine* machine : machines)
            zones.push_back(MachineZones::of(*machine, shapes.shapeOf(*machine)));
    } catch (const std::runtime_error& error) {
        std::fprintf(err, "%s: %s\n", program.c_str(), error.what());
        return 1;
    }
    const SiteUnit& unit = site.plan.unit;
    // zones[i] belongs to machines[i], as both were filled in the same order.
    for (std::size_t i = 0; i < machines.size(); ++i) {
        const std::string tail =
            zones[i].turns ? "tail swing " + unit.format(zones[i].tailSwing) : "no tail swing";
        const char* about = zones[i].turns ? "about its turning centre" : "from its position";
        std::fprintf(out, "%s: %s, working reach %s %s\n", machines[i]->name.c_str(), tail.c_str(),
                     unit.format(zones[i].reach).c_str(), about);
    }
    std::fflush(out);
    return 0;
}
