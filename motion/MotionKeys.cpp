#include "motion/MotionKeys.h"

#include "edit/EditHistory.h"
#include "host/SiteHost.h"
#include "motion/KeyframePlayer.h"
#include "motion/KeyframeTrack.h"

#include <FL/Enumerations.H>

#include <utility>
#include <vector>

namespace {

constexpr KeyHelp KeyframeHelp{"Keys", "K, Shift+K", "add a keyframe, remove every keyframe",
                               "K adds a keyframe"};
constexpr KeyHelp PlayHelp{"Keys", "P, Shift+P", "play keyframes once, in a loop; pause",
                           "P plays them"};

// Shift, Control, Caps Lock, Meta and Alt, which are pressed on their own
// on the way to a key.
bool isModifierKey(int key) {
    return key >= FL_Shift_L && key <= FL_Alt_R;
}

// Replaces the keyframes as one step of the undo history.
void replaceKeyframes(EditHistory& history, KeyframeTrack& track, KeyframePlayer& player,
                      std::vector<Keyframe> keyframes) {
    auto show = [&track, &player](const std::vector<Keyframe>& shown) {
        player.rewind();
        track.keyframes = shown;
    };
    std::vector<Keyframe> before = track.keyframes;
    show(keyframes);
    EditStep step;
    step.undoOther = [show, before] { show(before); };
    step.redoOther = [show, keyframes] { show(keyframes); };
    history.record(std::move(step));
}

}  // namespace

void attachMotion(SiteHost& host, EditHistory& history, KeyframeTrack& track,
                  KeyframePlayer& player) {
    host.shortcuts.add('k', 0, KeyframeHelp, [&] {
        KeyframeTrack added = track;
        added.add(host.siteMachines());
        replaceKeyframes(history, track, player, std::move(added.keyframes));
    });
    host.shortcuts.add('k', FL_SHIFT, KeyframeHelp, [&] {
        if (!track.empty()) replaceKeyframes(history, track, player, {});
    });
    host.shortcuts.add(PlayKey, 0, PlayHelp, [&player] { player.playOrPause(false); });
    host.shortcuts.add(PlayKey, FL_SHIFT, PlayHelp, [&player] { player.playOrPause(true); });

    // Any change the user makes to the site stops the keyframes where they
    // are, and so does any key but the play key.
    host.siteChanged.connect([&player] { player.stop(); });
    host.keyPressed.connect([&player](int key, int) {
        if (key != PlayKey && !isModifierKey(key)) player.stop();
    });
}
