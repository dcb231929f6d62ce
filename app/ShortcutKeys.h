#ifndef MOUNDRY_APP_SHORTCUTKEYS_H
#define MOUNDRY_APP_SHORTCUTKEYS_H

#include <functional>
#include <vector>

// The program's own keys. The main window offers them every key press that
// the focused widget did not use itself (a focused slider keeps Left and
// Right, a focused list Up and Down), so a bound key works wherever the
// keyboard focus is. With nothing bound, key presses go on as if this table
// did not exist.
class ShortcutKeys {
public:
    using Action = std::function<void()>;

    // Binds a key, as the toolkit names it ('h' for H, FL_Delete, FL_F + 1),
    // pressed with exactly these modifiers (FL_SHIFT, FL_CTRL, FL_ALT, FL_META
    // or 0). A later binding of the same key and modifiers replaces the
    // earlier one.
    void add(int key, int modifiers, Action action);

    // Runs the action bound to the key under this modifier state (the
    // toolkit's event state; lock keys are ignored) and returns whether one ran.
    bool run(int key, int state) const;

private:
    struct Binding {
        int key;
        int modifiers;
        Action action;
    };
    std::vector<Binding> bindings;
};

#endif
