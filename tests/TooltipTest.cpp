// The hover help of the main window: the site view names the world camera's
// mouse controls, and each viewpoint button and "reset" says what it shows or
// does. The window is built but not shown.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The control panel's widget with this label, or null.
Fl_Widget* panelWidget(const MoundryWindow& window, const char* label) {
    for (int i = 0; i < window.panel->children(); ++i) {
        Fl_Widget* child = window.panel->child(i);
        // A widget may have no label, and strcmp on a null pointer is undefined, so the label is
        // tested first. The match is exact, case included, and the first child that fits wins.
        if (child->label() && std::strcmp(child->label(), label) == 0) return child;
    }
    return nullptr;
}

// A null widget and a widget without a tooltip both give an empty string, so a search for a word
// in it fails as an ordinary expectation instead of crashing. Since the text comes back in lower
// case, the words looked up in it must be written in lower case too.
std::string lowerTooltip(const Fl_Widget* widget) {
    std::string text = widget && widget->tooltip() ? widget->tooltip() : "";
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for bytes beyond ASCII, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

TEST(Tooltips, SiteViewNamesEveryMouseControlOfTheWorldCamera) {
    MoundryWindow window(50, 50);
    const std::string tip = lowerTooltip(window.view);
    for (const char* control : {"right-drag", "alt+right-drag", "wheel", "right double-click"})
        EXPECT_NE(tip.find(control), std::string::npos)
            << "missing \"" << control << "\" in \"" << tip << "\"";
}

TEST(Tooltips, ViewpointAndResetButtonsSayWhatTheyShowOrDo) {
    struct Case {
        const char* label;
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {"world", {"world camera", "right-drag", "alt", "wheel"}},
        {"machine", {"follows", "selected machine"}},
        {"driver", {"driver", "selected machine", "seat"}},
        {"reset", {"world camera", "start"}},
    };
    MoundryWindow window(50, 50);
    // Equal texts collapse into one entry, so the set reaches the number of cases only if all
    // tooltips differ: with four buttons, two sharing a text would leave three entries.
    std::set<std::string> tips;
    for (const Case& c : cases) {
        const Fl_Widget* button = panelWidget(window, c.label);
        // ASSERT ends the test here, so a missing button is reported by its label and not as a row
        // of missing words.
        ASSERT_NE(button, nullptr) << c.label;
        const std::string tip = lowerTooltip(button);
        for (const char* word : c.words)
            EXPECT_NE(tip.find(word), std::string::npos)
                << "\"" << c.label << "\" tooltip \"" << tip << "\" lacks \"" << word << "\"";
        tips.insert(tip);
    }
    EXPECT_EQ(tips.size(), std::size(cases)) << "two buttons share one tooltip";
}
