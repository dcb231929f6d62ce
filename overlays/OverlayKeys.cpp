/*
 * Binds the plain and shifted J and E keys to the overlay toggles and adds the overlays' drawing
 * to the view's world layer. The stored functions hold references to the host and the overlays, so
 * both must outlive these bindings.
 */
#include "overlays/OverlayKeys.h"

#include "host/SiteHost.h"
#include "overlays/SiteOverlays.h"

#include <FL/Enumerations.H>

namespace {

constexpr KeyHelp JointFramesHelp{"Keys", "J, Shift+J", "joint frames: chosen, every machine"};
constexpr KeyHelp EnvelopesHelp{"Keys", "E, Shift+E", "reach envelopes: chosen, every machine"};

}  // namespace

void bindOverlayKeys(SiteHost& host, SiteOverlays& overlays) {
    ShortcutKeys& keys = host.shortcuts;
    keys.add('j', 0, JointFramesHelp,
             [&] { overlays.toggleJointFrames(host, SiteOverlays::ChosenMachine); });
    keys.add('j', FL_SHIFT, JointFramesHelp,
             [&] { overlays.toggleJointFrames(host, SiteOverlays::EveryMachine); });
    keys.add('e', 0, EnvelopesHelp,
             [&] { overlays.toggleEnvelopes(host, SiteOverlays::ChosenMachine); });
    keys.add('e', FL_SHIFT, EnvelopesHelp,
             [&] { overlays.toggleEnvelopes(host, SiteOverlays::EveryMachine); });
    // The first function is the layer's condition, asked of the overlays afresh at each call; the
    // drawing ignores the two integers it is given.
    host.layers.add(
        ViewLayers::World, [&overlays] { return overlays.active(); },
        [&](int, int) { overlays.draw(host); });
}
