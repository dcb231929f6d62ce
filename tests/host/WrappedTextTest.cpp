// A message wrapped for a box: no line longer than its width, broken at a
// space, in a long path after a '/', in a long word at the width, never
// inside a character, and cut short after its most lines.

#include "host/WrappedText.h"

#include <gtest/gtest.h>

#include <string>

TEST(WrappedText, BreaksAtSpacesThenSlashesThenTheWidthAndCutsAfterTheMostLines) {
    const struct {
        const char* text;
        std::size_t width, lines;
        const char* wrapped;
    } cases[] = {
        {"short", 10, 5, "short"},
        {"exactly 10", 10, 5, "exactly 10"},
        {"one two three four", 9, 5, "one two\nthree\nfour"},
        {"kept\nbreaks stay", 20, 5, "kept\nbreaks stay"},
        {"/a/long/path/name.json: bad", 10, 5, "/a/long/\npath/\nname.json:\nbad"},
        {"abcdefghijklmnop", 6, 5, "abcdef\nghijkl\nmnop"},
        {"ééééé ü", 5, 5, "ééééé\nü"},
        {"one two three four five", 5, 2, "one\ntwo…"},
        {"", 5, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrapText(c.text, c.width, c.lines), c.wrapped);
    }
}
