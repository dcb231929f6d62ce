#ifndef MOUNDRY_OVERLAYS_OVERLAYKEYS_H
#define MOUNDRY_OVERLAYS_OVERLAYKEYS_H

class MoundryWindow;

// Binds the overlays' keys in the window's key table: J shows or hides the
// chosen machine's joint frames, Shift+J every machine's; E and Shift+E do
// the same for the reach envelopes.
void addOverlayKeys(MoundryWindow* window);

#endif
