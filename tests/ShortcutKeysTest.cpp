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
