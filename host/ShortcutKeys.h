#ifndef MOUNDRY_HOST_SHORTCUTKEYS_H
#define MOUNDRY_HOST_SHORTCUTKEYS_H

#include <functional>
#include <string>
#include <vector>

// One line of the help: the heading it is listed under, the keys or gesture
// as the help names them ("K, Shift+K") and what they do. Bindings that
// share a line pass the same KeyHelp; the help shows it once.
struct KeyHelp {
    const char* group;
    const char* keys;
    const char* does;
};

// The program's own keys, each bound once with its help. The main window
// offers them every key press that the focused widget did not use itself (a
// focused slider keeps Left and Right, a focused list Up and Down), so a
// bound key works wherever the keyboard focus is. With nothing bound, key
// presses go on as if this table did not exist.
//
// A group's keys apply everywhere, unless the group was given a condition
// (the keys of a focused slider): then they apply only while it holds, and
// are tried before the keys of groups without one, so they may take a key
// that another group binds too. Within one group a key is bound once.
class ShortcutKeys {
public:
    using Action = std::function<void()>;
    // An action that may decline the key (returns false), which then goes on
    // to the toolkit as if it were not bound: Escape, for instance, closes
    // the innermost thing open and otherwise goes on to the toolkit, which
    // closes the window.
    using OptionalAction = std::function<bool()>;

    // The keys of `group` apply only while `applies` returns true.
    void addCondition(const std::string& group, std::function<bool()> applies);

    // Binds a key, as the toolkit names it ('h' for H, FL_Delete, FL_F + 1),
    // pressed with exactly these modifiers (FL_SHIFT, FL_CTRL, FL_ALT, FL_META
    // or 0), in the help's group. The same key and modifiers bound twice in
    // one group is a std::logic_error naming the key.
    void add(int key, int modifiers, const KeyHelp& help, Action action);
    void addOptional(int key, int modifiers, const KeyHelp& help, OptionalAction action);
    // Binds a key as add() does, which a focused widget that would use it
    // itself (a list moves its choice by Ctrl+Up and Ctrl+Down) leaves to
    // this table while the binding applies: see ahead().
    void addAhead(int key, int modifiers, const KeyHelp& help, Action action);

    // Binds a typed character ("?"), whichever key and Shift state type it
    // on the user's keyboard; a press with Ctrl, Alt or Meta held never
    // matches. Key bindings are tried before typed ones.
    void addTyped(const std::string& text, const KeyHelp& help, Action action);

    // A line of the help that no binding here takes: a mouse gesture, or a
    // key a widget handles itself (a focused slider's Left and Right).
    void describe(const KeyHelp& help);

    // Runs the action bound to the key under this modifier state (the
    // toolkit's event state; lock keys are ignored) or to the typed text, and
    // returns whether one ran and took the key.
    bool run(int key, int state, const char* text = "") const;

    // Whether a binding made with addAhead applies to the key under this
    // modifier state now: a widget that would use the key lets it go on to
    // the window instead.
    bool ahead(int key, int state) const;

    // Every distinct help line, grouped under its heading; the groups in the
    // order they were first used, each group's lines in the order bound.
    std::vector<KeyHelp> help() const;

    // One key as the help names it: "Shift+K", "Ctrl+Shift+Z", "F12", "?".
    static std::string keyName(int key, int modifiers, const std::string& text = "");

    struct Binding {
        int key;           // 0 for a typed binding
        int modifiers;     // exact modifiers of a key binding
        std::string text;  // the typed text of a typed binding
        KeyHelp help;
        OptionalAction action;
        bool ahead = false;  // taken before a focused widget's own use of the key
    };
    const std::vector<Binding>& bindings() const { return bound; }

private:
    void bind(Binding binding);
    // Whether the binding's group has a condition, and whether it holds now.
    bool conditional(const Binding& binding) const;
    bool applies(const Binding& binding) const;

    std::vector<Binding> bound;
    std::vector<KeyHelp> lines;  // in the order bound or described
    std::vector<std::pair<std::string, std::function<bool()>>> conditions;
};

#endif
