#ifndef MOUNDRY_APP_SITEROSTER_H
#define MOUNDRY_APP_SITEROSTER_H

#include "scene/SiteState.h"
#include "site/ParameterLimits.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Machine;
class MoundryWindow;

// The work site's machines with their start poses, in list order.
std::vector<std::unique_ptr<Machine>> createSiteMachines();

// The slider ranges and start values of those machines, which a site file's
// parameters are held to.
ParameterLimits siteMachineLimits();

// Creates the site's machines and registers each with the window right after
// creating it, in list order. The machines live until the process ends.
void addSiteMachines(MoundryWindow* window);

// For a command with no window (--check, --chain): the site's machines, and
// the site file at `path` read as the window would open it, its parameters
// held to the sliders' ranges with a line on `err` for each one clamped.
// False after the file's message on `err`, as "program: message".
bool readCommandSite(const std::string& program, const std::string& path,
                     std::vector<std::unique_ptr<Machine>>& machines, SiteState& site,
                     std::FILE* err);

// The machines of `owned` in list order, each posed as `site` stands: the
// site's own poses put through a track of one keyframe, as the window puts
// them. With `motionAt`, and keyframes on the site, posed as its keyframed
// motion has them that many seconds in.
std::vector<Machine*> poseSiteMachines(const std::vector<std::unique_ptr<Machine>>& owned,
                                       const SiteState& site,
                                       std::optional<double> motionAt = std::nullopt);

#endif
