#include "motion/MotionKeys.h"

#include "app/MoundryWindow.h"

#include <FL/Enumerations.H>

void addMotionKeys(MoundryWindow* window) {
    window->shortcuts.add('k', 0, [=] { window->keyframes.add(window->machines); });
    window->shortcuts.add('k', FL_SHIFT, [=] {
        window->player.rewind();
        window->keyframes.clear();
    });
    window->shortcuts.add(PlayKey, 0, [=] { window->player.playOrPause(false); });
    window->shortcuts.add(PlayKey, FL_SHIFT, [=] { window->player.playOrPause(true); });
}
