// U: the site's unit, the zones' margin and the drawings' paper, typed in
// one line.

#include "controls/PlanSettingsEditor.h"
#include "controls/PlanSettingsEntry.h"

#include "app/MoundryWindow.h"
#include "edit/SiteEditor.h"
#include "support/ShownSite.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>
#include <gtest/gtest.h>

#include <string>

// What a line gives over a site with a unit: the fields it names, the rest
// kept; a bad line is refused with its message and leaves the settings alone.
TEST(PlanSettingsEntry, ReadsALengthAUnitAndOptionallyAMarginAndAPaper) {
    PlanSettings site;
    site.unit = SiteUnit("ft", 0.3048);
    site.margin = -1;  // none set: 1 m in feet shows
    site.paper.size = Paper::A4;
    const std::string shown = PlanSettingsEntry::settingsText(site);
    EXPECT_EQ(shown, "0.3048 ft 3.28084 A4 landscape");

    struct Case {
        const char* text;
        const char* message;  // empty: taken
        const char* unit = "";
        double length = 0, margin = 0;
        Paper::Size paper = Paper::A3;
        bool landscape = true;
    };
    const Case cases[] = {
        {"0.25 m", "", "m", 0.25, -1, Paper::A4, true},
        {"2, cm, 0.5, letter portrait", "", "cm", 2, 0.5, Paper::Letter, false},
        {"1e-3 mm 0 A3", "", "mm", 1e-3, 0, Paper::A3, true},
        {shown.c_str(), "", "ft", 0.3048, -1, Paper::A4, true},
        {"0.3048 in 3.28084", "", "in", 0.3048, 3.28084, Paper::A4, true},
        {"", "Type a unit's length and name, as 0.25 m"},
        {"0.25", "Name the unit: m, cm, mm, ft or in"},
        {"0.25 yd", "Name the unit: m, cm, mm, ft or in"},
        {"ten m", "The unit's length is not a number"},
        {"inf m", "The unit's length is not a number"},
        {"0 m", "The unit's length must be above 0"},
        {"-2 m", "The unit's length must be above 0"},
        {"1 m -0.5", "The margin must be 0 or more"},
        {"1 m wide", "The margin is not a number"},
        {"1 m 1 A5", "Paper: A4, A3 or Letter, then landscape or portrait"},
        {"1 m 1 A4 landscape wide", "Paper: A4, A3 or Letter, then landscape or portrait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlanSettings plan = site;
        std::string message;
        const bool taken = PlanSettingsEntry::parse(c.text, plan, message);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(taken, *c.message == 0);
        if (!taken) {
            EXPECT_TRUE(plan == site);
            continue;
        }
        EXPECT_EQ(plan.unit.name(), c.unit);
        EXPECT_EQ(plan.unit.length(), c.length);
        EXPECT_EQ(plan.margin, c.margin);
        EXPECT_EQ(plan.paper.size, c.paper);
        EXPECT_EQ(plan.paper.landscape, c.landscape);
    }
}

namespace {

class PlanSettingsEntryTest : public ShownSiteTest {
protected:
    PlanSettingsEntry* entry() { return window->services.get<PlanSettingsEditor>().entry; }
    // Presses U and types `text` into the entry it opens, then Enter.
    bool typeSettings(const std::string& text) {
        press('u', 0, "u");
        EXPECT_TRUE(entry() && entry()->shown());
        if (!entry()) return false;
        entry()->input->value(text.c_str());
        return entry()->submit();
    }
    SiteEditor& editor() { return window->services.get<SiteEditor>(); }
};

}  // namespace

// Enter sets the unit, the margin and the paper as one undo step, which
// undo takes back bit for bit; a bad line changes nothing and keeps the
// entry open; Escape closes it.
TEST_F(PlanSettingsEntryTest, UOpensTheSettingsAndEnterSetsThemAsOneStep) {
    const SiteState before = window->site.state();
    press('u', 0, "u");
    ASSERT_TRUE(entry() && entry()->shown());
    EXPECT_EQ(std::string(entry()->input->value()), "1 m 1 A3 landscape")
        << "a site without a unit is offered a metre";
    EXPECT_EQ(entry()->parent(), window);
    EXPECT_NE(std::string(entry()->input->tooltip()).find("Ctrl+P"), std::string::npos)
        << "the paper's tooltip names the key that saves a drawing on it";
    EXPECT_LE(entry()->x() + entry()->w(), window->w());
    EXPECT_TRUE(window->escape.closeInnermost());
    EXPECT_FALSE(entry()->shown());

    EXPECT_FALSE(typeSettings("0 m"));
    EXPECT_TRUE(entry()->shown());
    EXPECT_STREQ(entry()->message->label(), "The unit's length must be above 0");
    EXPECT_TRUE(window->site.state() == before);
    EXPECT_EQ(editor().history.undoCount(), 0u);
    entry()->hide();

    ASSERT_TRUE(typeSettings("0.5 ft 2 A4 portrait"));
    EXPECT_FALSE(entry()->shown());
    const PlanSettings& plan = window->site.plan();
    EXPECT_EQ(plan.unit.name(), "ft");
    EXPECT_EQ(plan.unit.length(), 0.5);
    EXPECT_EQ(plan.margin, 2);
    EXPECT_EQ(plan.paper.name(), "A4 portrait");
    EXPECT_EQ(editor().history.undoCount(), 1u);
    const SiteState set = window->site.state();

    // Enter on the line as it opened changes nothing and records nothing.
    ASSERT_TRUE(typeSettings(PlanSettingsEntry::settingsText(plan)));
    EXPECT_EQ(editor().history.undoCount(), 1u);

    editor().undo();
    EXPECT_TRUE(window->site.state() == before) << "undo gives the site without a unit";
    editor().redo();
    EXPECT_TRUE(window->site.state() == set);
}
