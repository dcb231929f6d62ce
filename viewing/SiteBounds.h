#ifndef MOUNDRY_VIEWING_SITEBOUNDS_H
#define MOUNDRY_VIEWING_SITEBOUNDS_H

#include "render/SceneBox.h"

class Machine;
class SiteHost;

// The boxes the world camera frames, measured from what the view draws (the
// view's GL context is made current for it): one machine as it stands now,
// and the whole site, its floor, rocks and machines.
SceneBox machineBox(SiteHost& host, Machine& machine);
SceneBox siteBox(SiteHost& host);

#endif
