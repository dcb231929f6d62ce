#ifndef MOUNDRY_APP_SITESNAPSHOT_H
#define MOUNDRY_APP_SITESNAPSHOT_H

#include "scene/SiteState.h"

class MoundryWindow;

// Shows `state` in the window: machines and parameters by name and label
// (the caller has checked that they all exist), the rocks, the chosen
// machine on the list and the sliders, the viewpoint button and the world
// camera, then one redraw.
void restoreSite(MoundryWindow& window, const SiteState& state);

#endif
