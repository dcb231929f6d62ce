// The points the soak script clicks (bench/panel-layout.sh) against the real
// window: each point reaches the widget it names and does there what the
// script expects, and the roster it names is the site's.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "machines/Machine.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Valuator.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The file's assignments: name=value, name="a b c" or name=(a b c), each
// value split into its words.
std::map<std::string, std::vector<std::string>> readLayout() {
    // A name assigned on two lines keeps the words of both. A file that cannot be opened gives an
    // empty map, which SetUp turns into a failure.
    std::map<std::string, std::vector<std::string>> entries;
    std::ifstream file(MOUNDRY_SOURCE_DIR "/bench/panel-layout.sh");
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        std::string value = line.substr(equals + 1);
        value.erase(std::remove_if(value.begin(), value.end(),
                                   [](char c) { return c == '"' || c == '(' || c == ')'; }),
                    value.end());
        std::istringstream words(value);
        std::vector<std::string>& entry = entries[line.substr(0, equals)];
        for (std::string word; words >> word;) entry.push_back(word);
    }
    return entries;
}

class PanelLayoutTest : public ShownSiteTest {
protected:
    void SetUp() override {
        ShownSiteTest::SetUp();
        // Drawn once with its lines, as the program's list is before any click.
        window->redraw();
        // Runs the event loop until the redraw is done, for at most 100 rounds of up to 0.02 s
        // each, so a window that is never drawn cannot hang the test.
        for (int i = 0; i < 100 && window->damage(); ++i) Fl::wait(0.02);
        layout = readLayout();
        ASSERT_FALSE(layout.empty()) << "bench/panel-layout.sh not read";
    }

    // A missing name becomes an empty entry through layout[name] and is reported without ending
    // the test, so callers must be ready for an empty list. A word that does not start with a
    // number makes std::stoi throw.
    std::vector<int> numbers(const std::string& name) {
        std::vector<int> values;
        for (const std::string& word : layout[name]) values.push_back(std::stoi(word));
        EXPECT_FALSE(values.empty()) << name << " missing";
        return values;
    }
    int number(const std::string& name) {
        const std::vector<int> values = numbers(name);
        return values.empty() ? 0 : values[0];
    }

    // A left-button event at (x, y) in window coordinates, routed by the
    // toolkit to the widget there, as the X server's events are.
    void send(int event, int x, int y) {
        // FLTK widgets read the position, button and click count from these static fields while
        // they handle an event, so all are set before Fl::handle. A push makes the widget under
        // the point the pushed one, and FLTK sends it the drags and the release that follow.
        Fl::e_x = x;
        Fl::e_y = y;
        Fl::e_x_root = x + window->x_root();
        Fl::e_y_root = y + window->y_root();
        Fl::e_keysym = FL_Button + 1;
        Fl::e_state = event == FL_RELEASE ? 0 : FL_BUTTON1;
        Fl::e_clicks = 0;
        Fl::handle(event, window);
    }
    void click(int x, int y) {
        send(FL_PUSH, x, y);
        send(FL_RELEASE, x, y);
    }

    // The panel's children that hold the point.
    std::vector<Fl_Widget*> widgetsAt(int x, int y) {
        // Right and bottom edges are left out, so neighbours that touch never both match: a widget
        // at x 10 with width 20 holds 10 to 29. Hidden children count too.
        std::vector<Fl_Widget*> found;
        for (int i = 0; i < window->panel->children(); ++i) {
            Fl_Widget* w = window->panel->child(i);
            if (x >= w->x() && x < w->x() + w->w() && y >= w->y() && y < w->y() + w->h())
                found.push_back(w);
        }
        return found;
    }

    std::map<std::string, std::vector<std::string>> layout;
};

}  // namespace

TEST_F(PanelLayoutTest, WindowAndViewAreWhereTheScriptLooks) {
    EXPECT_EQ(numbers("windowSize"), (std::vector<int>{window->w(), window->h()}));
    const SiteDisplay* view = window->view;
    EXPECT_EQ(numbers("view"), (std::vector<int>{view->x(), view->y(), view->w(), view->h()}));
}

TEST_F(PanelLayoutTest, RosterIsTheSitesWithTheSlidersEachMachineBinds) {
    const std::vector<std::string>& names = layout["machineNames"];
    const std::vector<int> sliders = numbers("machineSliders");
    // These size checks are fatal because the loop below indexes all three lists with one counter.
    // A roster missing from the file fails here as an empty list.
    ASSERT_EQ(names.size(), window->site.machines().size());
    ASSERT_EQ(sliders.size(), window->site.machines().size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], window->site.machines()[i]->name);
        EXPECT_EQ(sliders[i], std::min<int>(MoundryWindow::SliderCount,
                                            int(window->site.machines()[i]->parameters.size())));
    }
}

TEST_F(PanelLayoutTest, ClickOnEachListLineChoosesThatLine) {
    const int x = number("listX");
    const std::vector<int> lineY = numbers("listLineY");
    ASSERT_EQ(lineY.size(), window->site.machines().size());
    for (int line : {2, 1, 4, 3}) {
        click(x, lineY[std::size_t(line - 1)]);
        EXPECT_EQ(window->machineList->value(), line) << "line " << line;
        EXPECT_EQ(window->site.chosen(), window->site.machines()[std::size_t(line - 1)]);
    }
}

TEST_F(PanelLayoutTest, ClickOnEachButtonPointPressesThatButton) {
    // In FLTK select() alone does not run the list's callback, so it is called by hand.
    window->machineList->select(2);
    window->machineList->do_callback();
    struct Case {
        const char* name;
        Fl_Button* button;
    };
    // The reset button is taken to be the panel's last child, so a widget added to the panel after
    // it would be tested in its place.
    Fl_Button* reset = static_cast<Fl_Button*>(window->panel->child(window->panel->children() - 1));
    // addRockButton comes before clearRocksButton, so there is a rock to clear when that one is
    // pressed.
    const Case cases[] = {
        {"driverButton", window->driverButton},         {"machineButton", window->machineButton},
        {"worldButton", window->worldButton},           {"addRockButton", window->addRockButton},
        {"clearRocksButton", window->clearRocksButton}, {"resetButton", reset}};
    for (const Case& c : cases) {
        const std::vector<int> at = numbers(c.name);
        ASSERT_EQ(at.size(), 2u) << c.name;
        EXPECT_EQ(widgetsAt(at[0], at[1]), std::vector<Fl_Widget*>{c.button}) << c.name;
        // Set before each click to something other than 250, so the check on the reset button
        // proves that the click itself changed the distance.
        window->site.camera().distance = 99;
        const std::size_t rocks = window->site.rocks().size();
        click(at[0], at[1]);
        if (c.button->type() == FL_RADIO_BUTTON) {
            EXPECT_EQ(c.button->value(), 1) << c.name;
        }
        if (c.button == window->addRockButton) {
            EXPECT_EQ(window->site.rocks().size(), rocks + 1);
        }
        if (c.button == window->clearRocksButton) {
            EXPECT_TRUE(window->site.rocks().empty());
        }
        if (c.button == reset) {
            EXPECT_EQ(window->site.camera().distance, 250);
        }
    }
}

TEST_F(PanelLayoutTest, SliderTracksRunFromTheMinimumToTheMaximumOfEachBoundSlider) {
    const int left = number("sliderLeft"), right = number("sliderRight");
    const int y0 = number("sliderY0"), spacing = number("sliderSpacing");
    const std::vector<int> bound = numbers("machineSliders");
    for (int line = 1; line <= int(bound.size()); ++line) {
        window->machineList->select(line);
        window->machineList->do_callback();
        for (int i = 0; i < MoundryWindow::SliderCount; ++i) {
            Fl_Valuator* slider = window->sliders[std::size_t(i)];
            // With sliderY0 at 100 and a spacing of 30, slider 2 is looked for at y 160. Inactive
            // sliders must be in place too.
            const int y = y0 + spacing * i;
            EXPECT_EQ(widgetsAt(left, y), std::vector<Fl_Widget*>{slider}) << "slider " << i;
            EXPECT_EQ(widgetsAt(right, y), std::vector<Fl_Widget*>{slider}) << "slider " << i;
            // The bound sliders come first: if machineSliders says 3 for this line, sliders 0 to 2
            // are active and the rest are not.
            EXPECT_EQ(slider->active() != 0, i < bound[std::size_t(line - 1)])
                << "line " << line << ", slider " << i;
            if (!slider->active()) continue;
            // The script drags from one end of the track to the other and back.
            send(FL_PUSH, left, y);
            send(FL_DRAG, right, y);
            send(FL_RELEASE, right, y);
            // The match is exact, so the script's right point must lie far enough along the track
            // to reach the maximum, not just come near it.
            EXPECT_EQ(slider->value(), slider->maximum()) << "line " << line << ", slider " << i;
            send(FL_PUSH, right, y);
            send(FL_DRAG, left, y);
            send(FL_RELEASE, left, y);
            EXPECT_EQ(slider->value(), slider->minimum()) << "line " << line << ", slider " << i;
        }
    }
}
