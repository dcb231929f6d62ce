#ifndef MOUNDRY_OVERLAYS_OVERLAYKEYS_H
#define MOUNDRY_OVERLAYS_OVERLAYKEYS_H

class SiteHost;
class SiteOverlays;

// Attaches the overlays to the host: J shows or hides the chosen machine's
// joint frames, Shift+J every machine's; E and Shift+E do the same for the
// reach envelopes; the view draws them over the machines while any is shown.
void attachOverlays(SiteHost& host, SiteOverlays& overlays);

#endif
