/*
 * Connects the clearance view to the host's shortcuts, player and layers; the lambdas hold
 * references, so host, view and player must outlive them.
 */
#include "clearance/ClearanceKeys.h"

#include "clearance/ClearanceView.h"
#include "host/SiteHost.h"
#include "motion/KeyframePlayer.h"

#include <FL/Enumerations.H>

namespace {}  // namespace

void bindClearanceKeys(SiteHost& host, ClearanceView& view) {
    const KeyframePlayer& player = host.services.get<KeyframePlayer>();
    host.shortcuts.add('c', 0, ClearanceHelp,
                       [&] { view.toggle(host, ClearanceView::ChosenMachine); });
    host.shortcuts.add('c', FL_SHIFT, ClearanceHelp,
                       [&] { view.toggle(host, ClearanceView::EveryMachine); });
    // ClearanceView::draw calls this unchecked, so it must be set before the layer first draws.
    view.playing = [&player] { return player.playing(); };
    view.playTime = [&player] { return player.position; };
    // The draw callback waits for the distances that prepare began measuring on another thread.
    host.layers.add(
        ViewLayers::World, [&view] { return view.active(); }, [&](int, int) { view.draw(host); },
        true, [&] { view.prepare(host); });
}
