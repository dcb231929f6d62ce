#include "app/ShortcutKeys.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include <string>

// A binding runs only for its key under exactly its modifiers; lock keys and
// mouse buttons in the event state play no part; a rebinding replaces.
TEST(ShortcutKeys, MatchesKeyAndExactModifiers) {
    ShortcutKeys keys;
    std::string ran;
    keys.add('h', 0, [&] { ran += "h"; });
    keys.add('h', FL_SHIFT, [&] { ran += "H"; });
    keys.add('z', FL_CTRL, [&] { ran += "undo"; });

    struct Case {
        int key;
        int state;
        bool used;
        const char* ran;
    } cases[] = {
        {'h', 0, true, "h"},
        {'h', FL_SHIFT, true, "H"},
        {'h', FL_CAPS_LOCK | FL_NUM_LOCK | FL_BUTTON1, true, "h"},
        {'h', FL_CTRL, false, ""},
        {'z', FL_CTRL, true, "undo"},
        {'z', FL_CTRL | FL_SHIFT, false, ""},
        {'z', 0, false, ""},
        {'q', 0, false, ""},
    };
    for (const Case& c : cases) {
        ran.clear();
        EXPECT_EQ(keys.run(c.key, c.state), c.used) << char(c.key) << " state " << c.state;
        EXPECT_EQ(ran, c.ran) << char(c.key) << " state " << c.state;
    }

    keys.add('h', 0, [&] { ran += "again"; });
    ran.clear();
    EXPECT_TRUE(keys.run('h', 0));
    EXPECT_EQ(ran, "again");
}

// An optional action that declines leaves the key to the toolkit; a typed
// binding matches the character whatever key and Shift typed it, never under
// Ctrl, Alt or Meta, and only after the key bindings.
TEST(ShortcutKeys, OptionalActionsMayDeclineAndTypedTextMatchesTheCharacter) {
    ShortcutKeys keys;
    std::string ran;
    bool helpShown = false;
    keys.addOptional(FL_Escape, 0, [&] {
        if (!helpShown) return false;
        ran += "hide";
        return true;
    });
    keys.addTyped("?", [&] { ran += "help"; });
    keys.add('/', 0, [&] { ran += "slash"; });

    struct Case {
        int key;
        int state;
        const char* text;
        bool shown;
        bool used;
        const char* ran;
    } cases[] = {
        {FL_Escape, 0, "\x1b", false, false, ""},
        {FL_Escape, 0, "\x1b", true, true, "hide"},
        {'/', FL_SHIFT, "?", false, true, "help"},
        {'\'', FL_SHIFT | FL_CAPS_LOCK, "?", false, true, "help"},
        {'/', FL_CTRL | FL_SHIFT, "?", false, false, ""},
        {'/', 0, "/", false, true, "slash"},
        {'q', 0, "q", false, false, ""},
    };
    for (const Case& c : cases) {
        ran.clear();
        helpShown = c.shown;
        EXPECT_EQ(keys.run(c.key, c.state, c.text), c.used) << c.text;
        EXPECT_EQ(ran, c.ran) << c.text;
    }
}
