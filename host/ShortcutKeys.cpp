/*
 * Keeps a list of key bindings, runs the action of one that fits a key press, and gathers the help
 * lines that describe them. The methods that add a binding all go through bind(), which refuses a
 * repeat within a group and records the help line. Conditions belong to groups, not to single
 * bindings, and are asked anew at each key press. An action that returns false passes the key on
 * to the next binding that fits.
 */
#include "host/ShortcutKeys.h"

#include <FL/Enumerations.H>

#include <cctype>
#include <stdexcept>
#include <utility>

namespace {

// The modifiers a binding names; Caps Lock, Num Lock and the mouse buttons
// in the event state play no part.
constexpr int BoundModifiers = FL_SHIFT | FL_CTRL | FL_ALT | FL_META;

// Modifiers under which a typed character is a command, not a character.
constexpr int CommandModifiers = FL_CTRL | FL_ALT | FL_META;

bool sameLine(const KeyHelp& a, const KeyHelp& b) {
    return std::string(a.group) == b.group && std::string(a.keys) == b.keys &&
           std::string(a.does) == b.does;
}

// The toolkit's names of the keys the help spells out.
const char* specialKeyName(int key) {
    switch (key) {
    case FL_Escape: return "Escape";
    case FL_BackSpace: return "Backspace";
    case FL_Tab: return "Tab";
    case FL_Enter: return "Enter";
    case FL_KP_Enter: return "Enter";
    case FL_Print: return "Print";
    case FL_Insert: return "Insert";
    case FL_Delete: return "Delete";
    case FL_Home: return "Home";
    case FL_End: return "End";
    case FL_Page_Up: return "Page Up";
    case FL_Page_Down: return "Page Down";
    case FL_Left: return "Left";
    case FL_Right: return "Right";
    case FL_Up: return "Up";
    case FL_Down: return "Down";
    default: return nullptr;
    }
}

}  // namespace

// Key 0 marks a typed binding, whose text is its own name. Otherwise FL_F + 5 with Ctrl and Shift
// gives "Ctrl+Shift+F5", and 's' with Ctrl gives "Ctrl+S".
std::string ShortcutKeys::keyName(int key, int modifiers, const std::string& text) {
    if (key == 0) return text;
    std::string name;
    if (modifiers & FL_CTRL) name += "Ctrl+";
    if (modifiers & FL_ALT) name += "Alt+";
    if (modifiers & FL_META) name += "Meta+";
    if (modifiers & FL_SHIFT) name += "Shift+";
    if (const char* special = specialKeyName(key))
        name += special;
    else if (key > FL_F && key <= FL_F_Last)
        name += "F" + std::to_string(key - FL_F);
    else if (key > 32 && key < 127)
        name += char(std::toupper(key));
    else
        name += "key " + std::to_string(key);
    return name;
}

void ShortcutKeys::addCondition(const std::string& group, std::function<bool()> applies) {
    conditions.emplace_back(group, std::move(applies));
}

// One key may be bound in several groups, where run() chooses between them; only a repeat within a
// group throws. The check comes before anything is stored, so a refused binding leaves no help
// line behind.
void ShortcutKeys::bind(Binding binding) {
    for (const Binding& earlier : bound)
        if (earlier.key == binding.key && earlier.modifiers == binding.modifiers &&
            earlier.text == binding.text && std::string(earlier.help.group) == binding.help.group)
            throw std::logic_error(keyName(binding.key, binding.modifiers, binding.text) +
                                   " is bound twice in \"" + binding.help.group + "\"");
    describe(binding.help);
    bound.push_back(std::move(binding));
}

void ShortcutKeys::add(int key, int modifiers, const KeyHelp& help, Action action) {
    bind({key, modifiers, "", help, [action = std::move(action)] {
              action();
              return true;
          }});
}

// The action's own result reaches run(), so it can decline the key by returning false; the other
// add methods wrap theirs to return true.
void ShortcutKeys::addOptional(int key, int modifiers, const KeyHelp& help, OptionalAction action) {
    bind({key, modifiers, "", help, std::move(action)});
}

void ShortcutKeys::addAhead(int key, int modifiers, const KeyHelp& help, Action action) {
    bind({key, modifiers, "", help,
          [action = std::move(action)] {
              action();
              return true;
          },
          true});
}

void ShortcutKeys::addTyped(const std::string& text, const KeyHelp& help, Action action) {
    bind({0, 0, text, help, [action = std::move(action)] {
              action();
              return true;
          }});
}

// Bindings that share one help line, such as two keys described together, show it once.
void ShortcutKeys::describe(const KeyHelp& help) {
    for (const KeyHelp& line : lines)
        if (sameLine(line, help)) return;
    lines.push_back(help);
}

// Tells only that the group has a condition, even one that fails now; applies() asks whether it
// holds.
bool ShortcutKeys::conditional(const Binding& binding) const {
    for (const auto& [group, holds] : conditions)
        if (group == binding.help.group) return true;
    return false;
}

// With several conditions on a group all must hold; a group with none applies.
bool ShortcutKeys::applies(const Binding& binding) const {
    for (const auto& [group, holds] : conditions)
        if (group == binding.help.group && !holds()) return false;
    return true;
}

bool ShortcutKeys::run(int key, int state, const char* text) const {
    const int modifiers = state & BoundModifiers;
    // Shift is not a command modifier, since it helps to make the character: a "?" typed with
    // Shift counts as typed, one with Ctrl held does not.
    const bool typed = text && *text && !(state & CommandModifiers);
    // The keys of groups whose condition holds first, then the others; in
    // each, key bindings before typed ones.
    for (const bool first : {true, false}) {
        // The action stands last in the test, so it runs only when all else fits, and its false
        // lets the search go on.
        for (const Binding& binding : bound)
            if (binding.text.empty() && binding.key == key && binding.modifiers == modifiers &&
                conditional(binding) == first && applies(binding) && binding.action())
                return true;
        if (!typed) continue;
        // A typed binding in a group with a condition thus still comes before a key binding in a
        // group without one.
        for (const Binding& binding : bound)
            if (!binding.text.empty() && binding.text == text && conditional(binding) == first &&
                applies(binding) && binding.action())
                return true;
    }
    return false;
}

// Runs nothing, and run() does not look at `ahead`, so run() may still choose another binding for
// the same key.
bool ShortcutKeys::ahead(int key, int state) const {
    const int modifiers = state & BoundModifiers;
    for (const Binding& binding : bound)
        if (binding.ahead && binding.key == key && binding.modifiers == modifiers &&
            applies(binding))
            return true;
    return false;
}

// Groups keep the order in which they were first described, and lines their order within the
// group: A1, B1, A2 comes out as A1, A2, B1.
std::vector<KeyHelp> ShortcutKeys::help() const {
    std::vector<std::string> groups;
    for (const KeyHelp& line : lines) {
        bool seen = false;
        for (const std::string& group : groups) seen = seen || group == line.group;
        if (!seen) groups.push_back(line.group);
    }
    std::vector<KeyHelp> ordered;
    for (const std::string& group : groups)
        for (const KeyHelp& line : lines)
            if (group == line.group) ordered.push_back(line);
    return ordered;
}
