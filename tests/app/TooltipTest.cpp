// The hover help of the main window's panel: each viewpoint button and
// "reset" says what it shows or does, the list, the rock buttons and the
// sliders name their keys. The window is built but not shown.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Valuator.H>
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
        if (child->label() && std::strcmp(child->label(), label) == 0) return child;
    }
    return nullptr;
}

std::string lowerTooltip(const Fl_Widget* widget) {
    std::string text = widget && widget->tooltip() ? widget->tooltip() : "";
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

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
    std::set<std::string> tips;
    for (const Case& c : cases) {
        const Fl_Widget* button = panelWidget(window, c.label);
        ASSERT_NE(button, nullptr) << c.label;
        const std::string tip = lowerTooltip(button);
        for (const char* word : c.words)
            EXPECT_NE(tip.find(word), std::string::npos)
                << "\"" << c.label << "\" tooltip \"" << tip << "\" lacks \"" << word << "\"";
        tips.insert(tip);
    }
    EXPECT_EQ(tips.size(), std::size(cases)) << "two buttons share one tooltip";
}

// Every control tells what it does and its keys; the mouse is named as
// working only in the world view.
TEST(Tooltips, EveryControlHasOneAndTheListAndRockButtonsNameTheirKeys) {
    MoundryWindow window(50, 50);
    for (int i = 0; i < window.panel->children(); ++i)
        EXPECT_NE(window.panel->child(i)->tooltip(), nullptr)
            << "control " << i << " \"" << window.panel->child(i)->label() << "\"";
    struct Case {
        const Fl_Widget* widget;
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {window.machineList, {"1 to 9", "up/down", "left click"}},
        {window.addRockButton, {"tool", "(a)"}},
        {window.clearRocksButton, {"every rock", "delete", "ctrl+z"}},
        {window.worldButton, {"(w)"}},
        {window.machineButton, {"(m)"}},
        {window.driverButton, {"(d)"}},
        {panelWidget(window, "reset"), {"(r)", "in the world view"}},
    };
    for (const Case& c : cases)
        for (const char* word : c.words)
            EXPECT_NE(lowerTooltip(c.widget).find(word), std::string::npos)
                << "\"" << lowerTooltip(c.widget) << "\" lacks \"" << word << "\"";
}

// A bound slider's tooltip gives its parameter's meaning, unit and range and
// the slider's keys; the dump truck's "Bucket" is its bed, not a bucket.
TEST(Tooltips, ABoundSliderSaysItsParametersMeaningUnitRangeAndKeys) {
    MoundryWindow window(50, 50);
    Excavator excavator("Excavator", 70, 10, 180, 0, 45, 100, 50);
    DumpTruck truck("DumpTruck", -70, 0, 270, 0);
    TruckCrane crane("TruckCrane", 0, 70, 180, 0, 0, 0.5f, 0.5f, 4);
    struct Case {
        Machine* machine;
        int slider;
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {&excavator,
         2,
         {"Orientation: heading in degrees, 0 to 360", "Home/End", "Page Up/Down", "Enter"}},
        {&excavator, 6, {"Bucket: bucket angle", "degrees", "-80 to 140"}},
        {&truck, 3, {"Bucket: tip of the bed", "1 to 90"}},
        {&truck, 4, {"Unused"}},
        {&crane, 5, {"Extention 1: ", "model units", "0 to 10"}},
    };
    for (const Case& c : cases) {
        window.selectMachine(c.machine);
        const char* tip = window.sliders[std::size_t(c.slider)]->tooltip();
        ASSERT_NE(tip, nullptr);
        for (const char* word : c.words)
            EXPECT_NE(std::string(tip).find(word), std::string::npos)
                << c.machine->name << " slider " << c.slider << ": \"" << tip << "\" lacks \""
                << word << "\"";
    }
}
