/*
 * Checks how a keyframe track is edited, stepped through, sampled and stored in a site file. The
 * tests build a small track with known Arm values, change it through the track's own operations,
 * then read back its times, easing and Arm. One excavator serves both as the source of poses
 * stored in a track and as the machine a track poses. Throughout, keyframe times must stay finite
 * and strictly rising. The file tests write a state to text, read it back over a starting state,
 * and match the exact messages for bad input.
 */
#include "motion/KeyframeTrack.h"

#include "machines/tracked/Excavator.h"
#include "scene/SiteState.h"
#include "site/SiteFileError.h"
#include "site/SiteFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// An excavator whose "Arm" is `arm`; every other joint at its start value.
struct OneMachine {
    // Arm is the fifth of the seven joint values, which is why the tests reach it as
    // parameters[4].
    explicit OneMachine(float arm) : excavator("Excavator", 70, 10, 180, 0, arm, 100, 50) {}
    // The pointer refers to this object's own member, so it is good only while the OneMachine
    // lives.
    std::vector<Machine*> machines() { return {&excavator}; }
    Excavator excavator;
};

// Keyframes at the given times with Arm 10, 20, 30, ... and linear easing.
KeyframeTrack trackAt(const std::vector<double>& times) {
    KeyframeTrack track;
    // Times are stored in the order given and not sorted, so callers must pass them rising.
    for (std::size_t i = 0; i < times.size(); ++i)
        track.keyframes.push_back({times[i], {{"Excavator", {{"Arm", 10.0f * float(i + 1)}}}}});
    return track;
}

std::vector<double> timesOf(const KeyframeTrack& track) {
    std::vector<double> times;
    for (const Keyframe& keyframe : track.keyframes) times.push_back(keyframe.seconds);
    return times;
}

// Looks only in the first machine's pose. With no Arm there it returns NaN, which equals nothing,
// so a comparison with EXPECT_EQ fails instead of passing by chance.
float armOf(const Keyframe& keyframe) {
    for (const auto& [label, value] : keyframe.machines.at(0).parameters)
        if (label == "Arm") return value;
    return std::nanf("");
}

void expectFiniteAndRising(const KeyframeTrack& track) {
    // Finiteness is tested separately because an infinite last time would still count as rising.
    // The strict comparison also rejects two keyframes at the same time.
    for (std::size_t i = 0; i < track.keyframes.size(); ++i) {
        EXPECT_TRUE(std::isfinite(track.keyframes[i].seconds)) << "keyframe " << i;
        if (i > 0) {
            EXPECT_GT(track.keyframes[i].seconds, track.keyframes[i - 1].seconds) << i;
        }
    }
}

}  // namespace

TEST(KeyframeEdit, PutInsertsInTimeOrReplacesTheKeyframeAtThatTime) {
    KeyframeTrack track = trackAt({0, 1, 2});
    // A keyframe's easing governs the segment that starts at it, so this smooths 1 to 2 and leaves
    // 0 to 1 linear.
    track.keyframes[1].ease = Easing::Smooth;
    OneMachine site(77);

    // Inside the smooth segment: both halves stay smooth.
    EXPECT_EQ(track.put(1.5, site.machines()), 2u);
    EXPECT_EQ(timesOf(track), (std::vector<double>{0, 1, 1.5, 2}));
    EXPECT_EQ(track.keyframes[2].ease, Easing::Smooth);
    EXPECT_EQ(armOf(track.keyframes[2]), 77);
    EXPECT_EQ(track.keyframes[2].machines.at(0).parameters.size(), 7u) << "the whole pose";

    // At a keyframe's time (within a hair): replaced, its time and easing kept.
    site.excavator.parameters[4] = 5;
    EXPECT_EQ(track.put(1 + 1e-9, site.machines()), 1u);
    EXPECT_EQ(timesOf(track), (std::vector<double>{0, 1, 1.5, 2}));
    EXPECT_EQ(armOf(track.keyframes[1]), 5);
    EXPECT_EQ(track.keyframes[1].ease, Easing::Smooth);

    // Before the first and after the last: new ends, linear.
    EXPECT_EQ(track.put(-3, site.machines()), 0u);
    // Five keyframes stand before 9 by now (-3, 0, 1, 1.5, 2), hence index 5.
    EXPECT_EQ(track.put(9, site.machines()), 5u);
    EXPECT_EQ(track.keyframes[0].ease, Easing::Linear);
    EXPECT_EQ(timesOf(track), (std::vector<double>{-3, 0, 1, 1.5, 2, 9}));

    // No time a file could not keep.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 2e6}) {
        // 2e6 is finite but still refused. A refused put returns None and leaves the six keyframes
        // alone.
        EXPECT_EQ(track.put(bad, site.machines()), KeyframeTrack::None) << bad;
        EXPECT_EQ(track.keyframes.size(), 6u);
    }
}

TEST(KeyframeEdit, AMovedKeyframeStopsShortOfItsNeighbours) {
    const double gap = KeyframeTrack::SmallestGap;
    struct Case {
        const char* what;
        std::size_t index;
        // The time that move must both return and store. Moving the keyframe at 1 to 5 lands a gap
        // short of 2; moving it to -1 lands a gap after 0.
        double to, lands;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"within its neighbours", 1, 1.25, 1.25},
        {"past the next one", 1, 5, 2 - gap},
        {"past the one before", 1, -1, gap},
        {"the first one anywhere before the second", 0, -40, -40},
        {"the first one to minus infinity", 0, -inf, -KeyframeTrack::LatestSeconds},
        {"the last one far out", 2, 1e9, KeyframeTrack::LatestSeconds},
        {"not a number: stays", 1, std::nan(""), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh track for each case, so one move cannot shift the neighbours that limit the
        // next.
        KeyframeTrack track = trackAt({0, 1, 2});
        EXPECT_DOUBLE_EQ(track.move(c.index, c.to), c.lands);
        EXPECT_DOUBLE_EQ(track.keyframes[c.index].seconds, c.lands);
        expectFiniteAndRising(track);
    }
}

TEST(KeyframeEdit, AnyRunOfEditsKeepsTimesFiniteAndRising) {
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 random(20);
    std::uniform_real_distribution<double> time(-5, 5);
    OneMachine site(1);
    KeyframeTrack track = trackAt({0, 1});
    const double odd[] = {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 3e6};
    for (int step = 0; step < 2000; ++step) {
        // Every 17th step uses an odd time. As 17 leaves 1 when divided by 4, steps 0, 17, 34 and
        // 51 go through all four in turn.
        const double at = step % 17 == 0 ? odd[step % 4] : time(random);
        const std::size_t index = track.empty() ? 0 : random() % track.keyframes.size();
        switch (random() % 5) {
        case 0:
        case 1: track.put(at, site.machines()); break;
        case 2:
            if (!track.empty()) track.move(index, at);
            break;
        case 3:
            // Removing only above two keyframes keeps at least two, so the rising order always has
            // a pair to check.
            if (track.keyframes.size() > 2) track.remove(index);
            break;
        default:
            if (!track.empty()) track.toggleEasing(index);
        }
        expectFiniteAndRising(track);
        // Stops at the first step that breaks the order, as later steps would only repeat the
        // failure.
        if (HasFailure()) FAIL() << "after step " << step;
    }
}

TEST(KeyframeEdit, RemoveAndEasingActOnOneKeyframe) {
    KeyframeTrack track = trackAt({0, 1, 2});
    track.toggleEasing(1);
    EXPECT_EQ(track.keyframes[1].ease, Easing::Smooth);
    track.remove(0);
    EXPECT_EQ(timesOf(track), (std::vector<double>{1, 2}));
    // The keyframe once at index 1 is now at 0, and its Arm of 20 and its smooth easing came along
    // with it.
    EXPECT_EQ(armOf(track.keyframes[0]), 20);
    EXPECT_EQ(track.keyframes[0].ease, Easing::Smooth);
    track.toggleEasing(0);
    EXPECT_EQ(track.keyframes[0].ease, Easing::Linear);
}

TEST(KeyframeEdit, StepsToThePreviousAndNextKeyframe) {
    const KeyframeTrack track = trackAt({0, 1.5, 3});
    struct Case {
        double from, previous, next;
    };
    // Standing on a keyframe, or within a hair of it, steps past it: from 1.5 + 1e-9 the previous
    // is 0, not 1.5. Outside the track both directions give the nearest end.
    const Case cases[] = {
        {-1, 0, 0},         {0, 0, 1.5}, {0.7, 0, 1.5}, {1.5, 0, 3},
        {1.5 + 1e-9, 0, 3}, {3, 1.5, 3}, {9, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(track.previousTime(c.from), c.previous);
        EXPECT_EQ(track.nextTime(c.from), c.next);
    }
    EXPECT_EQ(KeyframeTrack().nextTime(4), 4) << "no keyframes: stays";
}

// Arm 10 at 0, 20 at 1, 30 at 3: the first segment smooth, the second linear.
TEST(KeyframeEdit, SmoothSegmentsEaseInAndOutAndLinearOnesDoNot) {
    KeyframeTrack track = trackAt({0, 1, 3});
    track.keyframes[0].ease = Easing::Smooth;
    OneMachine site(0);
    struct Case {
        double seconds;
        float arm;
    };
    // The smooth values fit 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625. On the
    // linear segment, 2 is halfway from 1 to 3, giving 25. Past the last keyframe its value holds.
    const Case cases[] = {
        {0, 10},      {0.25f, 10 + 10 * 0.15625f},
        {0.5, 15},    {0.75, 10 + 10 * 0.84375f},
        {1, 20},      {2, 25},
        {2.5, 27.5f}, {4, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        track.pose(c.seconds, site.machines());
        EXPECT_FLOAT_EQ(site.excavator.parameters[4], c.arm);
        // The value the plots read comes from the same place.
        EXPECT_EQ(track.valueAt(track.placeOf(c.seconds), "Excavator", "Arm", -1),
                  site.excavator.parameters[4]);
    }
    EXPECT_EQ(track.valueAt(track.placeOf(0.5), "Excavator", "Spin", -1), -1) << "not named";
    // No speed at either end of the smooth segment.
    EXPECT_NEAR(easeInOut(1e-4), 0, 1e-7);
    // A straight line would be off by 1e-4 here and fail; the eased curve is off by only about
    // 3e-8.
    EXPECT_NEAR(easeInOut(1 - 1e-4), 1, 1e-7);
}

TEST(KeyframeEdit, EasingAndTheTurningPointSurviveAFile) {
    OneMachine site(45);
    SiteState start;
    start.machines = {poseOf(site.excavator)};
    start.camera.distance = 250;

    SiteState eased = start;
    eased.keyframes = trackAt({0, 1, 2.5}).keyframes;
    // Replaces the lone Arm that trackAt stores with the excavator's whole pose.
    for (Keyframe& keyframe : eased.keyframes) keyframe.machines = {poseOf(site.excavator)};
    eased.keyframes[1].ease = Easing::Smooth;
    eased.camera.centreX = 12.5f;
    // Negative zero compares equal to zero as a float, so the text search for the centre below is
    // what proves its sign is kept.
    eased.camera.centreY = -0.0f;
    eased.camera.centreZ = -70.25f;
    const std::string text = SiteFormat::write(eased);
    EXPECT_NE(text.find("{ \"seconds\": 1.0, \"ease\": \"smooth\", \"machines\""),
              std::string::npos)
        << text;
    // Searches again from just after the first match, so finding nothing means the member was
    // written exactly once.
    EXPECT_EQ(text.find("\"ease\"", text.find("\"ease\"") + 1), std::string::npos)
        << "only on the smooth keyframe";
    EXPECT_NE(text.find("\"centre\": [12.5, -0.0, -70.25]"), std::string::npos) << text;
    EXPECT_TRUE(SiteFormat::read(text, start) == eased);

    // Without easing or a moved turning point the file is as before.
    SiteState plain = eased;
    plain.keyframes[1].ease = Easing::Linear;
    plain.camera.centreX = plain.camera.centreY = plain.camera.centreZ = 0;
    const std::string plainText = SiteFormat::write(plain);
    EXPECT_EQ(plainText.find("ease"), std::string::npos);
    EXPECT_EQ(plainText.find("centre"), std::string::npos);
    EXPECT_TRUE(SiteFormat::read(plainText, start) == plain);
}

TEST(KeyframeEdit, FilesWithABadEasingAreRefusedWhereItStands) {
    SiteState start;
    start.machines = {{"Excavator", {{"Arm", 45}}}};
    // Ends in a comma with the object still open; each case adds its member and the closing brace.
    const std::string head = "{\"format\": \"moundry-site\", \"version\": 1, ";
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {head + "\"keyframes\": [{\"seconds\": 0, \"ease\": \"fast\"}]}",
         "keyframes[0].ease: expected \"smooth\" or \"linear\", found \"fast\""},
        {head + "\"keyframes\": [{\"seconds\": 0}, {\"seconds\": 1, \"ease\": 1}]}",
         "keyframes[1].ease: expected \"smooth\" or \"linear\", found 1"},
        {head + "\"keyframes\": [{\"seconds\": 0, \"easing\": \"smooth\"}]}",
         "keyframes[0].easing: unknown member"},
        {head + "\"camera\": {\"centre\": [1, 2]}}", "camera.centre: expected 3 numbers, found 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A read that returns reaches ADD_FAILURE, and an exception of another type escapes the
        // catch and fails the test too.
        try {
            SiteFormat::read(c.text, start);
            ADD_FAILURE() << "read";
        } catch (const SiteFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    const SiteState linear = SiteFormat::read(
        head + "\"keyframes\": [{\"seconds\": 0, \"ease\": \"linear\"}, {\"seconds\": 1}]}", start);
    // A written "linear" and a missing easing must read the same.
    EXPECT_EQ(linear.keyframes.at(0).ease, Easing::Linear);
    EXPECT_EQ(linear.keyframes.at(1).ease, Easing::Linear);
}
