/*
 * Stands a site over plain vectors and pointers, so a test reads and sets directly what the site
 * works on.
 */
#include "support/FakeSiteHost.h"

#include "machines/Machine.h"

FakeSiteHost::FakeSiteHost() {
    keepKeyframesIn(keyframes);
}

void FakeSiteHost::keepKeyframesIn(std::vector<Keyframe>& kept) {
    site.standOver({&machines, &rocks, &chosen, &kept, &camera, &viewpointKept});
}

void FakeSiteHost::chooseMachine(Machine* machine) {
    // A machine that is not listed leaves the earlier choice standing.
    for (Machine* listed : machines)
        if (listed == machine) chosen = machine;
}

void FakeSiteHost::addRock() {
    float x, y, z;
    if (chosen && chosen->getToolPosition(x, y, z)) rocks.emplace_back(x, y, z);
}

void FakeSiteHost::restoreSite(const SiteState& state) {
    site.assign(state);
    ++selectionsShown;
}
