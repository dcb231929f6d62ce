// Finding a value's place in a site file's text from its path, as the
// reader's messages write it.

#include "site/ValuePlace.h"

#include <gtest/gtest.h>

#include <string>

// Each text marks the value's first character with '@', which is taken out
// before the walk; a text with no mark leads nowhere.
TEST(ValuePlaceTest, WalksTheTextAlongThePath) {
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"a": 1, "b": @2})", "b"},
        {R"({"d": [[1, 2], [3, @"x"]]})", "d[1][1]"},
        {"{\"d\": [\n  [1, 2],\n  @[3, 4]\n]}", "d[1]"},
        // Strings holding brackets, braces and escaped quotes are skipped whole.
        {R"({"s": "}]\"{,", "r": [{"k": "]"}], "t": @{}})", "t"},
        {R"({"\u0075nit": {"length": @0}})", "unit.length"},
        {R"({"unit": {"a b": @1}})", R"(unit["a b"])"},
        // The member given last, which the reader refuses as given twice.
        {R"({"m": 1, "m": @2})", "m"},
        // The text may be broken after the value.
        {R"({"m": @-0.5, "x": [1, )", "m"},
        {R"({"a": 1})", "b"},
        {R"({"a": [1]})", "a[1]"},
        {R"({"a": 1})", "a[0]"},
        {R"({"a": [1]})", "a.b"},
        {R"({"a": 1})", "a..b"},
        {R"({"a": 1})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.path);
        std::string text = c.text;
        const std::size_t mark = text.find('@');
        if (mark != std::string::npos) text.erase(mark, 1);
        EXPECT_EQ(ValuePlace::find(text, c.path),
                  mark == std::string::npos ? ValuePlace::None : mark);
    }
}
