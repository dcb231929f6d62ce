#include "app/ShortcutKeys.h"

#include <FL/Enumerations.H>

#include <utility>

namespace {

// The modifiers a binding names; Caps Lock, Num Lock and the mouse buttons
// in the event state play no part.
constexpr int BoundModifiers = FL_SHIFT | FL_CTRL | FL_ALT | FL_META;

}  // namespace

void ShortcutKeys::add(int key, int modifiers, Action action) {
    for (Binding& binding : bindings) {
        if (binding.key == key && binding.modifiers == modifiers) {
            binding.action = std::move(action);
            return;
        }
    }
    bindings.push_back({key, modifiers, std::move(action)});
}

bool ShortcutKeys::run(int key, int state) const {
    const int modifiers = state & BoundModifiers;
    for (const Binding& binding : bindings) {
        if (binding.key == key && binding.modifiers == modifiers) {
            binding.action();
            return true;
        }
    }
    return false;
}
