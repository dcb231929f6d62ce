#include "overlays/OverlayKeys.h"

#include "app/MoundryWindow.h"

#include <FL/Enumerations.H>

void addOverlayKeys(MoundryWindow* window) {
    SiteOverlays& overlays = window->overlays;
    window->shortcuts.add('j', 0, [=, &overlays] {
        overlays.toggleJointFrames(*window, SiteOverlays::ChosenMachine);
    });
    window->shortcuts.add('j', FL_SHIFT, [=, &overlays] {
        overlays.toggleJointFrames(*window, SiteOverlays::EveryMachine);
    });
    window->shortcuts.add(
        'e', 0, [=, &overlays] { overlays.toggleEnvelopes(*window, SiteOverlays::ChosenMachine); });
    window->shortcuts.add('e', FL_SHIFT, [=, &overlays] {
        overlays.toggleEnvelopes(*window, SiteOverlays::EveryMachine);
    });
}
