#include "motion/MotionKeys.h"

#include "app/MoundryWindow.h"

#include <FL/Enumerations.H>

#include <utility>
#include <vector>

namespace {

// Replaces the window's keyframes as one step of the undo history.
void replaceKeyframes(MoundryWindow* window, std::vector<Keyframe> keyframes) {
    auto show = [window](const std::vector<Keyframe>& shown) {
        window->player.rewind();
        window->keyframes.keyframes = shown;
    };
    std::vector<Keyframe> before = window->keyframes.keyframes;
    show(keyframes);
    EditStep step;
    step.undoOther = [show, before] { show(before); };
    step.redoOther = [show, keyframes] { show(keyframes); };
    window->editor.history.record(std::move(step));
}

}  // namespace

void addMotionKeys(MoundryWindow* window) {
    window->shortcuts.add('k', 0, [=] {
        KeyframeTrack added = window->keyframes;
        added.add(window->machines);
        replaceKeyframes(window, std::move(added.keyframes));
    });
    window->shortcuts.add('k', FL_SHIFT, [=] {
        if (!window->keyframes.empty()) replaceKeyframes(window, {});
    });
    window->shortcuts.add(PlayKey, 0, [=] { window->player.playOrPause(false); });
    window->shortcuts.add(PlayKey, FL_SHIFT, [=] { window->player.playOrPause(true); });
}
