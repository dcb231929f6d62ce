#ifndef MOUNDRY_APP_DESKTOPKEYS_H
#define MOUNDRY_APP_DESKTOPKEYS_H

class SiteHost;

// F11, which toggles the main window's full screen.
class DesktopKeys {
public:
    void attach(SiteHost& host);
};

#endif
