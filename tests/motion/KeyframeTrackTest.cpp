// Keyframes with no display: the track's poses in time, and keyframes read
// from a site file, saved and opened again through a window never shown.

#include "motion/KeyframeTrack.h"

#include "app/MoundryWindow.h"
#include "app/SiteSnapshot.h"
#include "machines/Machine.h"
#include "machines/tracked/Excavator.h"
#include "site/SiteDocument.h"
#include "site/SiteFileError.h"
#include "site/SiteFormat.h"
#include "support/ShownSite.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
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

const std::string Head = "{\"format\": \"moundry-site\", \"version\": 1, ";

// The site the window shows at start, as files start from it.
SiteState startSite(const MoundryWindow& window) {
    return SiteFormat::read(Head + "\"machines\": []}", window.site.state());
}

}  // namespace

// What a keyframe leaves out keeps its value from the keyframe before, the
// first keyframe's from the site; the keyframes then survive a save and an
// open, through the window->
using KeyframeFile = UnshownSiteTest;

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
