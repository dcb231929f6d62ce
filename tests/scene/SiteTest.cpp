// The site as the features read and change it, with no window.

#include "scene/Site.h"

#include "edit/EditHistory.h"
#include "support/ProbeMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A site of its own with two machines, a rock, a keyframe, the second
// machine chosen, the chase view and a framed, panned camera.
class SiteTest : public ::testing::Test {
protected:
    SiteTest() {
        site.machines() = {&first, &second};
        site.rocks().emplace_back(1.5f, -0.0f, 3);
        site.keyframes().push_back({2, {poseOf(first), poseOf(second)}, Easing::Smooth});
        site.setChosen(&second);
        site.showViewpoint(SiteState::Chase);
        OrbitCamera& camera = site.camera();
        camera.rotation = Quaternion(0, 0.6f, 0, 0.8f);
        camera.distance = 80;
        camera.panX = -4;
        camera.centreZ = 12;
        site.plan().unit = SiteUnit("cm", 12.5);
        site.plan().north = -0.0;
    }

    ProbeMachine first{"first", 5};
    ProbeMachine second{"second", 4};
    Site site;
};

}  // namespace

// What the site gives as data it takes back bit for bit, the keyframes and
// the camera's centre included; a machine the site lacks is passed over and
// a chosen name it lacks chooses nothing.
TEST_F(SiteTest, TakesBackWhatItGaveAsData) {
    const SiteState kept = site.state();
    EXPECT_EQ(kept.selected, "second");
    EXPECT_EQ(kept.viewpoint, SiteState::Chase);
    EXPECT_EQ(kept.camera.centreZ, 12);
    ASSERT_EQ(kept.keyframes.size(), 1u);

    first.parameters[4] = 40;
    site.rocks().clear();
    site.keyframes().clear();
    site.setChosen(nullptr);
    site.showViewpoint(SiteState::Driver);
    site.camera().centreZ = 0;
    site.plan() = PlanSettings();
    site.assign(kept);
    EXPECT_TRUE(site.state() == kept);
    EXPECT_TRUE(std::signbit(site.rocks()[0].y)) << "the rock's -0 stays";
    EXPECT_EQ(site.unit().name(), "cm");
    EXPECT_TRUE(std::signbit(site.plan().north)) << "north's -0 stays";

    SiteState elsewhere = kept;
    elsewhere.machines.push_back({"gone", {{"joint 3", 9}}});
    elsewhere.selected = "gone";
    site.assign(elsewhere);
    EXPECT_EQ(site.chosen(), nullptr);
    EXPECT_EQ(site.machines().size(), 2u);
}

// A drag under way is part of the orientation the pose keeps; setting a
// pose ends the drag, so the camera shows exactly the pose.
TEST_F(SiteTest, TheCameraPoseHoldsADragUnderWayAndSettingItEndsTheDrag) {
    OrbitCamera& camera = site.camera();
    camera.dragRotation = Quaternion(0.6f, 0, 0, 0.8f);
    camera.dragMode = OrbitCamera::Rotating;
    const CameraPose pose = site.cameraPose();
    const Quaternion shown = camera.dragRotation * camera.rotation;
    EXPECT_EQ(pose.rotation.x, shown.x);
    EXPECT_EQ(pose.rotation.y, shown.y);
    EXPECT_EQ(pose.rotation.w, shown.w);

    site.setCameraPose(pose);
    EXPECT_EQ(camera.dragMode, OrbitCamera::Idle);
    EXPECT_EQ(camera.dragRotation.w, 1);
    EXPECT_EQ(camera.rotation.x, shown.x);
    EXPECT_EQ(camera.distance, 80);
    EXPECT_EQ(camera.panX, -4);
    EXPECT_EQ(camera.centreZ, 12);
}

// The history tells each step through the site: before it, with the site as
// it was, and after it, with the parts it touched. A change of the view on
// the site is not an edit.
TEST_F(SiteTest, TellsEachStepOfTheHistoryWithWhatItTouched) {
    EditHistory history(site);
    std::vector<std::string> told;
    site.aboutToChange.connect(
        [&] { told.push_back("before, " + std::to_string(site.rocks().size()) + " rocks"); });
    site.changed.connect([&](SiteChange change) {
        std::string parts;
        if (change.touches(SiteChange::Machines)) parts += " machines";
        if (change.touches(SiteChange::Rocks)) parts += " rocks";
        if (change.touches(SiteChange::Keyframes)) parts += " keyframes";
        if (change.touches(SiteChange::Viewpoint)) parts += " viewpoint";
        told.push_back("changed:" + parts);
    });
    int edits = 0;
    site.whenEdited([&] { ++edits; });

    EditStep rock;
    rock.rocks.at = 1;
    rock.rocks.added.emplace_back(0, 0, 0);
    site.rocks().push_back(rock.rocks.added[0]);
    history.record(std::move(rock));
    EditStep pose;
    pose.parameters.push_back({&first, first.parameters, first.parameters});
    history.record(std::move(pose));
    EditStep cleared;
    cleared.others().keyframes.reset(new KeyframeEdit{site.keyframes(), {}});
    site.keyframes().clear();
    history.record(std::move(cleared));
    history.undo();
    EXPECT_EQ(site.keyframes().size(), 1u) << "the undo put the site's keyframes back";
    history.undo();
    history.undo();
    site.hasChanged({SiteChange::Viewpoint});

    const std::vector<std::string> expected = {
        "before, 2 rocks",   "changed: rocks",     "before, 2 rocks", "changed: machines",
        "before, 2 rocks",   "changed: keyframes", "before, 2 rocks", "changed: keyframes",
        "before, 2 rocks",   "changed: machines",  "before, 2 rocks", "changed: rocks",
        "changed: viewpoint"};
    EXPECT_EQ(told, expected);
    EXPECT_EQ(site.rocks().size(), 1u) << "the undo took the rock off the site's own list";
    EXPECT_EQ(edits, 6);
}
