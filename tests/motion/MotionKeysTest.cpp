// The keyframes' keys and playback against a host with no window: K and
// Shift+K as undo steps, playback posing the machines by the clock, and the
// rules that stop it.

#include "motion/MotionKeys.h"

#include "controls/ControlKeys.h"
#include "edit/SiteEditor.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "motion/KeyframePlayer.h"
#include "motion/KeyframeTrack.h"
#include "support/FakeSiteHost.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The excavator and the dump truck, two keyframes in which the excavator's
// arm goes from 0 to 80 over two seconds, and a clock the test moves by hand.
class MotionKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.machines = {&excavator, &truck};
        host.chosen = &excavator;
        host.keepKeyframesIn(keyframes.keyframes);
        for (Machine* machine : host.machines) editor.rememberStartPose(machine);
        host.services.offer(editor);
        host.services.offer(editor.history);
        host.services.offer(keyframes);
        host.services.offer(player);
        ControlKeys().attach(host);
        MotionKeys().attach(host);
        excavator.parameters[4] = 0;
        keyframes.add(host.machines);
        excavator.parameters[4] = 80;
        keyframes.add(host.machines);
        keyframes.keyframes[1].seconds = 2;
        player.clock = [this] { return now; };
    }

    void press(int key, int state = 0) { host.pressKey(key, state, ""); }
    // Moves the clock on and runs the next frame.
    void runFor(double seconds) {
        now += seconds;
        player.step();
    }
    float arm() const { return excavator.parameters[4]; }

    Excavator excavator{"Excavator", 70, 10, 180, 0, 45, 100, 50};
    DumpTruck truck{"DumpTruck", -70, 0, 270, 0};
    FakeSiteHost host;
    SiteEditor editor{host};
    KeyframeTrack keyframes;
    KeyframePlayer player{host, keyframes};
    double now = 100;
};

}  // namespace

TEST_F(MotionKeysTest, ShiftKRemovesEveryKeyframeAndUndoBringsThemBack) {
    const std::vector<Keyframe> two = keyframes.keyframes;
    press('p');
    press('k', FL_SHIFT);
    EXPECT_FALSE(player.playing());
    EXPECT_TRUE(keyframes.empty());
    press('p');
    EXPECT_FALSE(player.playing()) << "nothing to play";

    press('z', FL_CTRL);
    ASSERT_EQ(keyframes.keyframes.size(), 2u);
    EXPECT_EQ(keyframes.keyframes[1].seconds, two[1].seconds);
    press('z', FL_CTRL | FL_SHIFT);
    EXPECT_TRUE(keyframes.empty());

    // K adds a keyframe of every machine, and is undone as one step too.
    press('k');
    ASSERT_EQ(keyframes.keyframes.size(), 1u);
    EXPECT_EQ(keyframes.keyframes[0].machines.size(), host.machines.size());
    press('z', FL_CTRL);
    EXPECT_TRUE(keyframes.empty());
}

// Each frame poses the machines at the time the clock has reached and has
// the host show the parameters; a single run stops on the last keyframe.
TEST_F(MotionKeysTest, PlaybackPosesTheMachinesByTheClockAndShowsTheirParameters) {
    press('p');
    EXPECT_TRUE(player.playing());
    EXPECT_FLOAT_EQ(arm(), 0);
    const int shown = host.parametersShown;
    runFor(0.5);
    EXPECT_FLOAT_EQ(arm(), 20);
    EXPECT_EQ(host.parametersShown, shown + 1);
    runFor(5);
    EXPECT_FLOAT_EQ(arm(), 80);
    EXPECT_FALSE(player.playing());
}

// A change to the site stops the playback where it is; a key that changes
// nothing on the site does not, nor a modifier pressed on its way to
// Shift+P.
TEST_F(MotionKeysTest, AChangeStopsThePlaybackAndOtherKeysDoNot) {
    struct Stop {
        const char* what;
        std::function<void()> make;
    };
    const Stop stops[] = {
        {"a step recorded",
         [&] {
             host.rocks.emplace_back(1, 2, 3);
             editor.rockAdded();
         }},
        {"an undo", [&] { press('z', FL_CTRL); }},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        player.rewind();
        press('p');
        runFor(1);
        ASSERT_FLOAT_EQ(arm(), 40);
        stop.make();
        EXPECT_FALSE(player.playing());
        runFor(0.5);
        EXPECT_FLOAT_EQ(arm(), 40);
    }
    player.rewind();
    press('p');
    for (int key : {int('q'), int('w'), int(FL_Shift_L), int(FL_Control_R)}) {
        press(key);
        EXPECT_TRUE(player.playing()) << key;
    }
}
