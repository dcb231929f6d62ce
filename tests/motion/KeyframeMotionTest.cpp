#include "motion/KeyframePlayer.h"
#include "motion/KeyframeTrack.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "app/SiteSnapshot.h"
#include "host/ShortcutKeys.h"
#include "machines/Machine.h"
#include "machines/tracked/Excavator.h"
#include "site/SiteDocument.h"
#include "site/SiteFileError.h"
#include "site/SiteFormat.h"
#include "support/ShownSite.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Valuator.H>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

const double Pi = std::acos(-1.0);

namespace {

Keyframe keyframeAt(double seconds, std::vector<MachinePose> machines) {
    return {seconds, std::move(machines)};
}

// The machine of the window with this name.
Machine& machineNamed(MoundryWindow* window, const std::string& name) {
    for (Machine* machine : window->site.machines())
        if (machine->name == name) return *machine;
    throw std::runtime_error("no machine " + name);
}

}  // namespace

// Keyframes at 0, 1.5 and 2.5 seconds: Arm 45, 20, 30 and Spin 0, 90, 90
// (the last keyframe leaves Spin out). Every parameter goes linearly in time
// between keyframes, holds the first keyframe's value before it and the
// last's after it; a machine no keyframe names keeps its pose.
TEST(KeyframeTrack, ParametersGoLinearlyInTimeFromKeyframeToKeyframe) {
    KeyframeTrack track;
    track.keyframes = {
        keyframeAt(0, {{"Excavator", {{"Spin", 0}, {"Arm", 45}}}}),
        keyframeAt(1.5, {{"Excavator", {{"Spin", 90}, {"Arm", 20}}}}),
        keyframeAt(2.5, {{"Excavator", {{"Arm", 30}}}}),
    };
    Excavator excavator("Excavator", 70, 10, 180, 5, 6, 7, 8);
    Excavator other("Other", 1, 2, 3, 4, 5, 6, 7);
    const std::vector<Machine*> machines = {&excavator, &other};
    struct Case {
        double seconds;
        float spin, arm;
    };
    const Case cases[] = {
        {-1, 0, 45},   {0, 0, 45},  {0.75, 45, 32.5f}, {1.2, 72, 25},
        {1.5, 90, 20}, {2, 90, 25}, {2.5, 90, 30},     {9, 90, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        track.pose(c.seconds, machines);
        EXPECT_FLOAT_EQ(excavator.parameters[3], c.spin);
        EXPECT_FLOAT_EQ(excavator.parameters[4], c.arm);
        EXPECT_EQ(excavator.parameters[0], 70) << "left out of every keyframe";
    }
    EXPECT_EQ(other.parameters, (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(KeyframeTrack, AddingTakesEveryMachinesPoseOneSecondAfterTheLast) {
    Excavator excavator("Excavator", 70, 10, 180, 0, 45, 100, 50);
    KeyframeTrack track;
    track.add({&excavator});
    excavator.parameters[4] = 20;
    track.add({&excavator});
    ASSERT_EQ(track.keyframes.size(), 2u);
    EXPECT_EQ(track.keyframes[0].seconds, 0);
    EXPECT_EQ(track.keyframes[1].seconds, 1);
    const MachinePose& pose = track.keyframes[1].machines.at(0);
    EXPECT_EQ(pose.name, "Excavator");
    ASSERT_EQ(pose.parameters.size(), 7u);
    EXPECT_EQ(pose.parameters[4], (std::pair<std::string, float>{"Arm", 20}));
}

namespace {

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

namespace {

const std::string Head = "{\"format\": \"moundry-site\", \"version\": 1, ";

// The site the window shows at start, as files start from it.
SiteState startSite(const MoundryWindow& window) {
    return SiteFormat::read(Head + "\"machines\": []}", window.site.state());
}

}  // namespace

// What a keyframe leaves out keeps its value from the keyframe before, the
// first keyframe's from the site; the keyframes then survive a save and an
// open, through the window->
using KeyframeFile = ShownSiteTest;

TEST_F(KeyframeFile, KeyframesFillInWhatTheyLeaveOutAndSurviveSaveAndOpen) {
    const SiteState site = SiteFormat::read(
        Head +
            "\"machines\": [{\"name\": \"Excavator\", \"parameters\": {\"Elbow\": 33}}],"
            "\"keyframes\": ["
            "{\"seconds\": 0, \"machines\": [{\"name\": \"Excavator\", \"parameters\": "
            "{\"Spin\": 0, \"Arm\": 45}}]},"
            "{\"seconds\": 1.5, \"machines\": [{\"name\": \"Excavator\", \"parameters\": "
            "{\"Spin\": 90, \"Arm\": 20}}]},"
            "{\"seconds\": 2.25}]}",
        startSite(*window));
    ASSERT_EQ(site.keyframes.size(), 3u);
    auto value = [&](std::size_t keyframe, const std::string& label) {
        for (const MachinePose& pose : site.keyframes[keyframe].machines)
            if (pose.name == "Excavator")
                for (const auto& p : pose.parameters)
                    if (p.first == label) return p.second;
        return -999.0f;
    };
    EXPECT_EQ(site.keyframes[0].machines.size(), window->site.machines().size());
    EXPECT_EQ(value(0, "Elbow"), 33) << "the site's value";
    EXPECT_EQ(value(1, "Elbow"), 33);
    EXPECT_EQ(value(1, "Spin"), 90);
    EXPECT_EQ(value(2, "Arm"), 20) << "the keyframe before's";
    EXPECT_EQ(site.keyframes[2].seconds, 2.25);

    restoreSite(*window, site);
    const fs::path file =
        fs::temp_directory_path() / ("moundry-keyframes-" + std::to_string(::getpid()) + ".json");
    window->services.get<SiteDocument>().saveTo(file.string());
    window->services.get<KeyframeTrack>().clear();
    window->services.get<SiteDocument>().open(file.string());
    EXPECT_TRUE(window->site.state() == site);
    EXPECT_EQ(window->services.get<KeyframeTrack>().keyframes.size(), 3u);
    fs::remove(file);
}

TEST_F(KeyframeFile, BadKeyframesAreRefusedWithTheirPath) {
    const std::string ok = "{\"seconds\": 0}";
    struct Case {
        std::string keyframes;
        std::string message;
    };
    const Case cases[] = {
        {"{}", "keyframes: expected an array, found an object"},
        {"[" + ok + ", 3]", "keyframes[1]: expected an object, found a number"},
        {"[{\"machines\": []}]", "keyframes[0]: the keyframe has no \"seconds\""},
        {"[{\"seconds\": \"1\"}]", "keyframes[0].seconds: expected a number, found a string"},
        {"[{\"seconds\": 2e6}]",
         "keyframes[0].seconds: the number is too large (at most 1000000.0 here)"},
        {"[{\"seconds\": 1.5}, {\"seconds\": 1}]",
         "keyframes[1].seconds: keyframe times must rise: 1 does not come after 1.5"},
        {"[" + ok + ", " + ok + "]",
         "keyframes[1].seconds: keyframe times must rise: 0 does not come after 0.0"},
        {"[{\"seconds\": 0, \"speed\": 2}]", "keyframes[0].speed: unknown member"},
        {"[{\"seconds\": 0, \"machines\": {}}]",
         "keyframes[0].machines: expected an array, found an object"},
        {"[" + ok + ", {\"seconds\": 1, \"machines\": [{\"name\": \"Grader\"}]}]",
         "keyframes[1].machines[0].name: no machine is called \"Grader\"; the site's machines are "
         "\"Bulldozer\", \"Excavator\", \"DumpTruck\" and \"TruckCrane\""},
        {"[{\"seconds\": 0, \"machines\": [{\"name\": \"Excavator\", \"parameters\": "
         "{\"Arm\": null}}]}]",
         "keyframes[0].machines[0].parameters.Arm: expected a number, found null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyframes);
        try {
            SiteFormat::read(Head + "\"keyframes\": " + c.keyframes + "}", startSite(*window));
            ADD_FAILURE() << "read";
        } catch (const SiteFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// The example cycle: the excavator digs beside the site, swings round and
// empties its bucket over the dump truck's bed (model x -6 to 1, z -2 to 2,
// its walls' top 7 up, four world units each), and the truck then tips it
// out; at its end every machine stands as at its start, so it loops.
TEST_F(KeyframeFile, ExampleCycleEmptiesTheBucketOverTheBedThenTipsIt) {
    window->services.get<SiteDocument>().open(
        (fs::path(MOUNDRY_EXAMPLES_DIR) / "dig-and-dump.moundry.json").string());
    const KeyframeTrack& track = window->services.get<KeyframeTrack>();
    ASSERT_EQ(track.keyframes.size(), 8u);
    Machine& excavator = machineNamed(window, "Excavator");
    Machine& truck = machineNamed(window, "DumpTruck");

    track.pose(5.5, window->site.machines());  // the bucket opened
    float x, y, z;
    ASSERT_TRUE(excavator.getToolPosition(x, y, z));
    const double heading = truck.parameters[2] * Pi / 180;
    const double dx = x - truck.parameters[0], dz = z - truck.parameters[1];
    const double along = (dx * std::cos(heading) - dz * std::sin(heading)) / 4;
    const double across = (dx * std::sin(heading) + dz * std::cos(heading)) / 4;
    EXPECT_GT(along, -6);
    EXPECT_LT(along, 1);
    EXPECT_LT(std::fabs(across), 2);
    EXPECT_GT(y, 7 * 4) << "above the bed's walls";
    EXPECT_LT(truck.parameters[3], 2) << "the bed down while it fills";

    track.pose(1.5, window->site.machines());  // digging
    ASSERT_TRUE(excavator.getToolPosition(x, y, z));
    EXPECT_LT(y, 2);

    track.pose(8.5, window->site.machines());
    EXPECT_GT(truck.parameters[3], 45) << "tipped";

    track.pose(0, window->site.machines());
    const std::vector<float> first = excavator.parameters;
    track.pose(10, window->site.machines());
    EXPECT_EQ(excavator.parameters, first);
    EXPECT_EQ(truck.parameters[3], 1);
}
