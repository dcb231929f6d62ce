#ifndef MOUNDRY_VIEWING_CAMERAKEYS_H
#define MOUNDRY_VIEWING_CAMERAKEYS_H

class SiteHost;

// The world camera's own keys: F frames the chosen
// machine, Shift+F the whole site (in the plan while it is shown), V looks straight down on the site (north
// up), Shift+V level from the side, and O switches the turning between the
// arcball and the level orbit (with a notice); and lets a middle drag pan as
// Alt+right-drag does, which no window manager takes. Each key shows the
// world camera. None is an undo step: the camera is not part of the site.
class CameraKeys {
public:
    void attach(SiteHost& host);
};

#endif
