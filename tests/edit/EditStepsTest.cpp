// The undo history's steps on a site with no window.

#include "edit/EditHistory.h"

#include "scene/Site.h"
#include "support/ProbeMachine.h"

#include <gtest/gtest.h>

#include <vector>

// Beyond its bound the history forgets its oldest steps.
TEST(EditHistory, KeepsAtMostItsLimitOfSteps) {
    Site site;
    ProbeMachine machine("probe", 4);
    EditHistory history(site, 50);
    for (int i = 1; i <= 60; ++i) {
        std::vector<float> before = machine.parameters;
        machine.parameters[3] = float(i);
        EditStep step;
        step.parameters.push_back({&machine, before, machine.parameters});
        history.record(std::move(step));
    }
    EXPECT_EQ(history.undoCount(), 50u);
    while (history.undo()) {
    }
    EXPECT_EQ(machine.parameters[3], 10) << "the first ten steps are forgotten";
    EXPECT_EQ(history.redoCount(), 50u);
}

// Another feature's own state rides on a step, and every recorded, undone
// or redone step is announced; clearing starts a new history.
TEST(EditHistory, CarriesAnotherFeaturesChangeAndAnnouncesEveryStep) {
    Site site;
    EditHistory history(site);
    int keyframes = 3, announced = 0;
    site.whenEdited([&] { ++announced; });
    EditStep step;
    step.others().undoOther = [&] { keyframes = 3; };
    step.others().redoOther = [&] { keyframes = 0; };
    keyframes = 0;
    history.record(std::move(step));
    history.undo();
    EXPECT_EQ(keyframes, 3);
    history.redo();
    EXPECT_EQ(keyframes, 0);
    EXPECT_EQ(announced, 3);
    history.clear();
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(history.redoCount(), 0u);
}

// A change of the unit and the site's place is one step: undone, the site is
// as it was bit for bit (a -0 included), and the step is told as a change of
// the plan that the user made.
TEST(EditHistory, UndoesAUnitChangeBitForBit) {
    Site site;
    site.plan().northing = -0.0;
    const SiteState before = site.state();
    EditHistory history(site);
    std::vector<unsigned> told;
    site.changed.connect([&](SiteChange change) { told.push_back(change.parts); });

    PlanSettings plan = site.plan();
    plan.unit = SiteUnit("ft", 0.5);
    plan.margin = 2;
    EditStep step;
    step.others().plan.reset(new PlanEdit{site.plan(), plan});
    site.plan() = plan;
    history.record(std::move(step));
    EXPECT_EQ(history.undoName(), "unit");
    const SiteState after = site.state();

    history.undo();
    EXPECT_TRUE(site.state() == before);
    history.redo();
    EXPECT_TRUE(site.state() == after);
    EXPECT_EQ(told, std::vector<unsigned>(3, SiteChange::Plan));
}
