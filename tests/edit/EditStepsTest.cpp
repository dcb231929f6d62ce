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
    step.undoOther = [&] { keyframes = 3; };
    step.redoOther = [&] { keyframes = 0; };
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
