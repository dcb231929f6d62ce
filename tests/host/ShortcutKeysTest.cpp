#include "host/ShortcutKeys.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

constexpr KeyHelp Help{"Keys", "H, Shift+H, Ctrl+Z", "test keys"};

}  // namespace

// A binding runs only for its key under exactly its modifiers; lock keys and
// mouse buttons in the event state play no part.
TEST(ShortcutKeys, MatchesKeyAndExactModifiers) {
    ShortcutKeys keys;
    std::string ran;
    keys.add('h', 0, Help, [&] { ran += "h"; });
    keys.add('h', FL_SHIFT, Help, [&] { ran += "H"; });
    keys.add('z', FL_CTRL, Help, [&] { ran += "undo"; });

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
}

// The same key with the same modifiers bound twice in one group is an error
// when the second binding is made, and the first binding stays; the same key
// under other modifiers, or in a group of its own, is no clash.
TEST(ShortcutKeys, BindingAKeyTwiceIsAnErrorNamingIt) {
    ShortcutKeys keys;
    std::string ran;
    keys.add('h', 0, Help, [&] { ran += "first"; });
    keys.add('h', FL_SHIFT, Help, [&] { ran += "shifted"; });
    keys.addTyped("?", Help, [&] {});
    keys.addCondition("Focused slider", [] { return false; });
    keys.add('h', 0, {"Focused slider", "H", "slider"}, [&] { ran += "slider"; });

    try {
        keys.add('h', 0, {"Keys", "H", "again"}, [&] { ran += "again"; });
        ADD_FAILURE() << "a second H was taken";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("H is bound twice"), std::string::npos)
            << error.what();
    }
    EXPECT_THROW(keys.addOptional('h', FL_SHIFT, Help, [] { return true; }), std::logic_error)
        << "Shift+H again";
    EXPECT_THROW(keys.addTyped("?", Help, [] {}), std::logic_error);

    EXPECT_TRUE(keys.run('h', 0));
    EXPECT_EQ(ran, "first");
}

// An optional action that declines leaves the key to the toolkit; a typed
// binding matches the character whatever key and Shift typed it, never under
// Ctrl, Alt or Meta, and only after the key bindings.
TEST(ShortcutKeys, OptionalActionsMayDeclineAndTypedTextMatchesTheCharacter) {
    ShortcutKeys keys;
    std::string ran;
    bool helpShown = false;
    keys.addOptional(FL_Escape, 0, Help, [&] {
        if (!helpShown) return false;
        ran += "hide";
        return true;
    });
    keys.addTyped("?", Help, [&] { ran += "help"; });
    keys.add('/', 0, Help, [&] { ran += "slash"; });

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

// A group with a condition takes its keys first while the condition holds,
// and leaves them to the other groups while it does not.
TEST(ShortcutKeys, AConditionalGroupTakesItsKeysOnlyWhileItsConditionHolds) {
    ShortcutKeys keys;
    std::string ran;
    bool focused = false;
    keys.add(FL_Home, 0, {"Keys", "Home", "go to the start"}, [&] { ran += "start"; });
    keys.addCondition("Focused slider", [&] { return focused; });
    keys.add(FL_Home, 0, {"Focused slider", "Home", "minimum"}, [&] { ran += "minimum"; });
    keys.add(FL_End, 0, {"Focused slider", "End", "maximum"}, [&] { ran += "maximum"; });

    EXPECT_TRUE(keys.run(FL_Home, 0));
    EXPECT_FALSE(keys.run(FL_End, 0)) << "a slider key with no slider focused";
    focused = true;
    EXPECT_TRUE(keys.run(FL_Home, 0));
    EXPECT_TRUE(keys.run(FL_End, 0));
    EXPECT_EQ(ran, "startminimummaximum");
}

// A key bound ahead of the widgets is taken from a focused widget only while
// its binding applies, with exactly its modifiers; other keys never are.
TEST(ShortcutKeys, AKeyBoundAheadIsTakenFromWidgetsOnlyWhileItApplies) {
    ShortcutKeys keys;
    bool shown = false;
    int row = 0;
    keys.add(FL_Up, 0, {"Keys", "Up", "camera up"}, [] {});
    keys.addCondition("Panel", [&] { return shown; });
    keys.addAhead(FL_Up, FL_CTRL, {"Panel", "Ctrl+Up", "row before"}, [&] { --row; });

    EXPECT_FALSE(keys.ahead(FL_Up, FL_CTRL)) << "the panel hidden";
    shown = true;
    EXPECT_TRUE(keys.ahead(FL_Up, FL_CTRL | FL_NUM_LOCK));
    EXPECT_FALSE(keys.ahead(FL_Up, 0)) << "a key bound with add()";
    EXPECT_FALSE(keys.ahead(FL_Up, FL_CTRL | FL_SHIFT));
    EXPECT_TRUE(keys.run(FL_Up, FL_CTRL));
    EXPECT_EQ(row, -1);
}

// The help lists each line once, under its group, the groups in the order
// first used, whatever order the lines came in.
TEST(ShortcutKeys, HelpListsEachLineOnceGroupedInTheOrderFirstUsed) {
    ShortcutKeys keys;
    const KeyHelp frames{"Keys", "J, Shift+J", "joint frames"};
    keys.describe({"Mouse", "wheel", "zoom"});
    keys.add('j', 0, frames, [] {});
    keys.add(FL_Home, 0, {"Slider", "Home", "minimum"}, [] {});
    keys.add('j', FL_SHIFT, frames, [] {});
    keys.describe({"Mouse", "right-drag", "turn"});
    keys.add(FL_F + 1, 0, {"Keys", "F1", "help"}, [] {});

    std::string listed;
    for (const KeyHelp& line : keys.help())
        listed += std::string(line.group) + ": " + line.keys + "; ";
    EXPECT_EQ(listed,
              "Mouse: wheel; Mouse: right-drag; Keys: J, Shift+J; Keys: F1; Slider: Home; ");
}

TEST(ShortcutKeys, NamesKeysAsTheHelpDoes) {
    struct Case {
        int key;
        int modifiers;
        const char* text;
        const char* name;
    } cases[] = {
        {'k', FL_SHIFT, "", "Shift+K"},
        {'z', FL_CTRL | FL_SHIFT, "", "Ctrl+Shift+Z"},
        {FL_F + 12, 0, "", "F12"},
        {FL_Page_Down, 0, "", "Page Down"},
        {FL_KP_Enter, 0, "", "Enter"},
        {'1', 0, "", "1"},
        {0, 0, "?", "?"},
        {FL_Delete, FL_ALT, "", "Alt+Delete"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortcutKeys::keyName(c.key, c.modifiers, c.text), c.name) << c.name;
}
