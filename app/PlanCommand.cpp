/*
 * Turns a site file into a plan drawing without a window. The site is read and its machines posed
 * first, then their shapes are computed with an offscreen GL context current, and the drawing made
 * from them is written out.
 */
#include "app/PlanCommand.h"

#include "app/SiteRoster.h"
#include "drawing/PlanDrawing.h"
#include "drawing/PlanFile.h"
#include "geometry/SiteShapes.h"
#include "machines/Machine.h"
#include "picture/OffscreenContext.h"

#include <memory>
#include <stdexcept>
#include <vector>

int writePlanDrawing(const std::string& program, const std::string& out,
                     const std::string& siteFile, const Paper* paper, std::FILE* err) {
    // Owns the machines that the plain pointers in machines refer to, so it has to outlive them.
    std::vector<std::unique_ptr<Machine>> owned;
    SiteState site;
    if (!readCommandSite(program, siteFile, owned, site, err)) return 1;
    // The site's own poses, as the window opens them.
    const std::vector<Machine*> machines = poseSiteMachines(owned, site);

    const std::size_t slash = siteFile.rfind('/');
    // With "sites/yard" the slash is at 5 and the name starts at 6, "yard"; without a slash the
    // whole string is kept.
    const std::string name = siteFile.substr(slash == std::string::npos ? 0 : slash + 1);
    try {
        OffscreenContext& gl = OffscreenContext::shared();
        gl.makeCurrent(1, 1);
        SiteShapes shapes;
        PlanDrawing drawing = PlanDrawing::of(machines, shapes.pose(machines), site.rocks,
                                              site.plan, name, PlanDrawing::today());
        if (paper) drawing.setPaper(*paper);
        PlanFile::write(out, drawing);
    } catch (const std::runtime_error& error) {
        std::fprintf(err, "%s: %s\n", program.c_str(), error.what());
        return 1;
    }
    return 0;
}
