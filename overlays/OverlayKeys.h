#ifndef MOUNDRY_OVERLAYS_OVERLAYKEYS_H
#define MOUNDRY_OVERLAYS_OVERLAYKEYS_H

class SiteHost;
class SiteOverlays;

// Binds the overlays' keys and layer (SiteOverlays::attach): J shows or hides the chosen machine's
// joint frames, Shift+J every machine's; E and Shift+E do the same for the
// reach envelopes; the view draws them over the machines while any is shown.
void bindOverlayKeys(SiteHost& host, SiteOverlays& overlays);

#endif
