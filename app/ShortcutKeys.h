#ifndef MOUNDRY_APP_SHORTCUTKEYS_H
#define MOUNDRY_APP_SHORTCUTKEYS_H

#include <functional>
#include <string>
#include <vector>

// The program's own keys. The main window offers them every key press that
// the focused widget did not use itself (a focused slider keeps Left and
// Right, a focused list Up and Down), so a bound key works wherever the
// keyboard focus is. With nothing bound, key presses go on as if this table
// did not exist.
class ShortcutKeys {
public:
    using Action = std::function<void()>;
    // An action that may decline the key (returns false), which then goes on
    // to the toolkit as if it were not bound: Escape, for instance, hides the
    // help when it is shown and otherwise goes on to the toolkit, which
    // closes the window.
    using OptionalAction = std::function<bool()>;

    // Binds a key, as the toolkit names it ('h' for H, FL_Delete, FL_F + 1),
    // pressed with exactly these modifiers (FL_SHIFT, FL_CTRL, FL_ALT, FL_META
    // or 0). A later binding of the same key and modifiers replaces the
    // earlier one.
    void add(int key, int modifiers, Action action);
    void addOptional(int key, int modifiers, OptionalAction action);

    // Binds a typed character ("?"), whichever key and Shift state type it
    // on the user's keyboard; a press with Ctrl, Alt or Meta held never
    // matches. Key bindings are tried before typed ones.
    void addTyped(const std::string& text, Action action);

    // Runs the action bound to the key under this modifier state (the
    // toolkit's event state; lock keys are ignored) or to the typed text, and
    // returns whether one ran and took the key.
    bool run(int key, int state, const char* text = "") const;

private:
    struct Binding {
        int key;           // 0 for a typed binding
        int modifiers;     // exact modifiers of a key binding
        std::string text;  // the typed text of a typed binding
        OptionalAction action;
    };
    void bind(Binding binding);
    std::vector<Binding> bindings;
};

#endif
