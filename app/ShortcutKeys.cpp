#include "app/ShortcutKeys.h"

#include <FL/Enumerations.H>

#include <utility>

namespace {

// The modifiers a binding names; Caps Lock, Num Lock and the mouse buttons
// in the event state play no part.
constexpr int BoundModifiers = FL_SHIFT | FL_CTRL | FL_ALT | FL_META;

// Modifiers under which a typed character is a command, not a character.
constexpr int CommandModifiers = FL_CTRL | FL_ALT | FL_META;

}  // namespace

void ShortcutKeys::bind(Binding binding) {
    for (Binding& bound : bindings) {
        if (bound.key == binding.key && bound.modifiers == binding.modifiers &&
            bound.text == binding.text) {
            bound.action = std::move(binding.action);
            return;
        }
    }
    bindings.push_back(std::move(binding));
}

void ShortcutKeys::add(int key, int modifiers, Action action) {
    bind({key, modifiers, "", [action = std::move(action)] {
              action();
              return true;
          }});
}

void ShortcutKeys::addOptional(int key, int modifiers, OptionalAction action) {
    bind({key, modifiers, "", std::move(action)});
}

void ShortcutKeys::addTyped(const std::string& text, Action action) {
    bind({0, 0, text, [action = std::move(action)] {
              action();
              return true;
          }});
}

bool ShortcutKeys::run(int key, int state, const char* text) const {
    const int modifiers = state & BoundModifiers;
    for (const Binding& binding : bindings)
        if (binding.text.empty() && binding.key == key && binding.modifiers == modifiers &&
            binding.action())
            return true;
    if (!text || !*text || (state & CommandModifiers)) return false;
    for (const Binding& binding : bindings)
        if (!binding.text.empty() && binding.text == text && binding.action()) return true;
    return false;
}
