/*
 * Checks the clearance between a site file's machines and prints a line a pair.
 * runClearanceCheck() reads the file, poses the machines, gathers their shapes with an offscreen
 * GL context current, and has checkSite() compare them over the keyframes. The exit status sums up
 * the lines.
 */
#include "app/CheckCommand.h"

#include "app/SiteRoster.h"
#include "clearance/ClearanceCheck.h"
#include "geometry/SiteShapes.h"
#include "machines/Machine.h"
#include "picture/OffscreenContext.h"
#include "scene/MachinePose.h"
#include "site/SiteFile.h"
#include "site/SiteFileError.h"

#include <memory>
#include <stdexcept>
#include <vector>

int runClearanceCheck(const std::string& program, const std::string& path, double margin,
                      std::FILE* out, std::FILE* err) {
    // The clearance is that of the site as the window would open it.
    std::vector<std::unique_ptr<Machine>> owned;
    SiteState site;
    if (!readCommandSite(program, path, owned, site, err)) return 1;
    const std::vector<Machine*> machines = poseSiteMachines(owned, site);

    std::vector<PairCheck> checks;
    try {
        OffscreenContext& gl = OffscreenContext::shared();
        gl.makeCurrent(1, 1);
        SiteShapes shapes;
        for (Machine* machine : machines) shapes.shapeOf(*machine);
        checks = checkSite(machines, site.keyframes, shapes);
    } catch (const std::runtime_error& error) {
        std::fprintf(err, "%s: %s\n", program.c_str(), error.what());
        return 1;
    }
    bool clash = false;
    for (const PairCheck& check : checks) {
        const SiteUnit& unit = site.plan.unit;
        std::fprintf(out, "%s\n",
                     checkLine(check, machines, !site.keyframes.empty(), unit, margin).c_str());
        // One bad pair settles the status, but the loop goes on so that each pair still gets its
        // line; a pair under the margin counts like a real clash.
        clash = clash || check.clashes || underMargin(check, unit, margin);
    }
    std::fflush(out);
    return clash ? 3 : 0;
}
