#include "motion/KeyframePlayer.h"
#include "motion/KeyframeTrack.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "host/ShortcutKeys.h"
#include "machines/Machine.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Valuator.H>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The machine of the window with this name.
Machine& machineNamed(MoundryWindow* window, const std::string& name) {
    for (Machine* machine : window->site.machines())
        if (machine->name == name) return *machine;
    throw std::runtime_error("no machine " + name);
}

// The site window with the excavator chosen, two keyframes moving its arm
// from 0 to 80 over two seconds, and a clock the test moves by hand.
class KeyframePlayerTest : public ShownSiteTest {
protected:
    void SetUp() override {
        ShownSiteTest::SetUp();
        excavator = &machineNamed(window, "Excavator");
        excavator->parameters[4] = 0;
        window->services.get<KeyframeTrack>().add(window->site.machines());
        excavator->parameters[4] = 80;
        window->services.get<KeyframeTrack>().add(window->site.machines());
        window->services.get<KeyframeTrack>().keyframes[1].seconds = 2;
        window->machineList->select(2);
        window->selectMachine(excavator);
        window->services.get<KeyframePlayer>().clock = [this] { return now; };
    }

    // Moves the clock on and lets the toolkit run the next frame's timeout.
    void runFor(double seconds) {
        now += seconds;
        const double before = window->services.get<KeyframePlayer>().position;
        for (int i = 0; i < 40 && window->services.get<KeyframePlayer>().playing() &&
                        window->services.get<KeyframePlayer>().position == before;
             ++i)
            Fl::wait(0.02);
    }

    float arm() const { return excavator->parameters[4]; }

    Machine* excavator = nullptr;
    double now = 100;
};

}  // namespace

TEST_F(KeyframePlayerTest, PlaysInTimeWithTheSlidersFollowingAndPPauses) {
    press('p');
    EXPECT_TRUE(window->services.get<KeyframePlayer>().playing());
    EXPECT_FLOAT_EQ(arm(), 0);
    runFor(0.5);
    EXPECT_FLOAT_EQ(arm(), 20);
    EXPECT_DOUBLE_EQ(window->sliders[4]->value(), 20) << "the sliders follow";

    press('p');
    EXPECT_FALSE(window->services.get<KeyframePlayer>().playing());
    now += 0.5;
    Fl::wait(0.05);
    EXPECT_FLOAT_EQ(arm(), 20) << "paused";

    // P again plays on from the pause, and stops at the last keyframe.
    press('p');
    runFor(0.5);
    EXPECT_FLOAT_EQ(arm(), 40);
    runFor(5);
    EXPECT_FLOAT_EQ(arm(), 80);
    EXPECT_FALSE(window->services.get<KeyframePlayer>().playing());

    // From the end, P starts again from the first keyframe; Shift+P loops.
    press('p');
    EXPECT_FLOAT_EQ(arm(), 0);
    press('p');
    press('p', FL_SHIFT);
    runFor(2.5);
    EXPECT_TRUE(window->services.get<KeyframePlayer>().playing());
    EXPECT_FLOAT_EQ(arm(), 20);
}

// A frame of playback only sets the sliders' values: the slider that moves
// is drawn again and no other, and a tooltip the toolkit shows over a slider
// while the machines move keeps pointing at live text.
TEST_F(KeyframePlayerTest, PlaybackRedrawsOnlyTheSlidersThatMove) {
    std::vector<const char*> tips;
    for (Fl_Valuator* slider : window->sliders) tips.push_back(slider->tooltip());
    press('p');
    Fl::flush();
    now += 0.5;
    window->services.get<KeyframePlayer>().step();
    ASSERT_FLOAT_EQ(arm(), 20);
    EXPECT_DOUBLE_EQ(window->sliders[4]->value(), 20);
    for (std::size_t i = 0; i < window->sliders.size(); ++i) {
        SCOPED_TRACE("slider " + std::to_string(i));
        EXPECT_EQ(window->sliders[i]->damage() != 0, i == 4);
        EXPECT_EQ(window->sliders[i]->tooltip(), tips[i]);
    }
}

TEST_F(KeyframePlayerTest, AnyChangeByTheUserStopsThePlaybackWhereItIs) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a slider",
         [&] {
             window->sliders[6]->value(12);
             window->sliders[6]->do_callback();
         }},
        {"Add Rock", [&] { window->addRockButton->do_callback(); }},
        {"Clear Rocks", [&] { window->clearRocksButton->do_callback(); }},
        {"choosing the machine again", [&] { press('2'); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        window->services.get<KeyframePlayer>().rewind();
        press('p');
        runFor(1);
        ASSERT_FLOAT_EQ(arm(), 40);
        change.make();
        EXPECT_FALSE(window->services.get<KeyframePlayer>().playing());
        runFor(0.5);
        EXPECT_FLOAT_EQ(arm(), 40);
    }
}

// Keys that change only what is shown (viewpoints, overlays, the help) leave
// the playback running, Shift+P's loop too.
TEST_F(KeyframePlayerTest, KeysThatOnlyShowLeaveThePlaybackRunning) {
    press('p', FL_SHIFT);
    const struct {
        int key, state;
        const char* text;
    } shows[] = {{'m', 0, "m"},        {'d', 0, "d"},        {'w', 0, "w"},
                 {'j', 0, "j"},        {'j', FL_SHIFT, "J"}, {'e', 0, "e"},
                 {'e', FL_SHIFT, "E"}, {FL_F + 1, 0, ""},    {FL_Shift_L, 0, ""}};
    for (const auto& show : shows) {
        press(show.key, show.state, show.text);
        EXPECT_TRUE(window->services.get<KeyframePlayer>().playing())
            << ShortcutKeys::keyName(show.key, show.state);
    }
    // Each toggled twice: as before.
    for (const auto& show : shows) press(show.key, show.state, show.text);
    press('w');
    EXPECT_TRUE(window->services.get<KeyframePlayer>().playing());
}

// A playback, from P to its pause or its end, is one step: an undo brings
// back every machine's pose from before it, a redo the pose it left.
TEST_F(KeyframePlayerTest, APlaybackIsOneUndoStep) {
    ASSERT_FLOAT_EQ(arm(), 80);
    press('p');
    runFor(0.5);
    press('p');  // paused at 20
    ASSERT_FLOAT_EQ(arm(), 20);
    press('z', FL_CTRL);
    EXPECT_FLOAT_EQ(arm(), 80);
    EXPECT_DOUBLE_EQ(window->sliders[4]->value(), 80);
    EXPECT_EQ(window->services.get<ViewNotice>().text, "undo: playback");
    press('z', FL_CTRL | FL_SHIFT);
    EXPECT_FLOAT_EQ(arm(), 20);

    // Played to its end, then undone while nothing plays.
    press('p');
    runFor(5);
    ASSERT_FALSE(window->services.get<KeyframePlayer>().playing());
    ASSERT_FLOAT_EQ(arm(), 80);
    press('z', FL_CTRL);
    EXPECT_FLOAT_EQ(arm(), 20);

    // Ctrl+Z during the playback ends it and takes it back at once.
    press('p');
    runFor(1);
    ASSERT_FLOAT_EQ(arm(), 40);
    press('z', FL_CTRL);
    EXPECT_FALSE(window->services.get<KeyframePlayer>().playing());
    EXPECT_FLOAT_EQ(arm(), 20);
}

// K, Shift+K, an undo and a redo say in a notice what they did; the
// buttons and sliders say nothing.
TEST_F(KeyframePlayerTest, KeysSayWhatTheyDidInANotice) {
    window->services.get<ViewNotice>().clear();
    press('k');
    EXPECT_EQ(window->services.get<ViewNotice>().text, "keyframe 3 at 3.0 s");
    press('k', FL_SHIFT);
    EXPECT_EQ(window->services.get<ViewNotice>().text, "3 keyframes removed");

    window->services.get<ViewNotice>().clear();
    window->addRockButton->do_callback();
    window->sliders[5]->value(window->sliders[5]->value() + 7);  // the Elbow
    window->sliders[5]->do_callback();
    EXPECT_FALSE(window->services.get<ViewNotice>().shown());
    press('z', FL_CTRL);
    EXPECT_EQ(window->services.get<ViewNotice>().text, "undo: Elbow");
    press('z', FL_CTRL);
    EXPECT_EQ(window->services.get<ViewNotice>().text, "undo: Add Rock");
    press('z', FL_CTRL);
    EXPECT_EQ(window->services.get<ViewNotice>().text, "undo: keyframes removed");
    press('y', FL_CTRL);
    EXPECT_EQ(window->services.get<ViewNotice>().text, "redo: keyframes removed");
    press('z', FL_CTRL | FL_SHIFT);
    EXPECT_EQ(window->services.get<ViewNotice>().text, "redo: Add Rock");
    window->services.get<ViewNotice>().clear();
}
