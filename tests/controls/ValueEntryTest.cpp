// The exact-value input's check of what is typed, with no window.

#include "controls/ValueEntry.h"

#include <gtest/gtest.h>

#include <string>

// A typed value is checked at the input: a number within the slider's range is
// taken as typed, unrounded; anything else leaves a message and changes nothing.
TEST(ValueEntry, TakesOnlyANumberWithinTheRange) {
    struct Case {
        const char* text;
        bool taken;
        double value;
        const char* messageHas;
    } cases[] = {
        {"0.5", true, 0.5, ""},
        {"  10 ", true, 10, ""},
        {"0", true, 0, ""},
        {"-0.25", false, 0, "Out of range: 0 to 10"},
        {"10.001", false, 0, "Out of range"},
        {"", false, 0, "Type a number"},
        {"   ", false, 0, "Type a number"},
        {"abc", false, 0, "Not a number"},
        {"5x", false, 0, "Not a number"},
        {"nan", false, 0, "Not a number"},
        {"inf", false, 0, "Out of range: 0 to 10"},
        {"1e999", false, 0, "Out of range: 0 to 10"},
        {"-1e999", false, 0, "Out of range: 0 to 10"},
    };
    for (const Case& c : cases) {
        double value = -1;
        std::string message;
        EXPECT_EQ(ValueEntry::parse(c.text, 0, 10, value, message), c.taken) << c.text;
        if (c.taken)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_NE(message.find(c.messageHas), std::string::npos) << c.text << ": " << message;
    }
}
