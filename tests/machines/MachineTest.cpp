/*
 * Pins down what a machine gets from its base class alone: a copied name, parameter lists of equal
 * length, bounds for the first three parameters, and no tool or driver's view. Two small
 * subclasses with empty drawing expose this, one leaving the lists as the constructor made them
 * and one passing a joint table to setStartPose. That table has to hold exactly as many joints as
 * the count leaves after the first three, or the call throws.
 */
#include "machines/Machine.h"

#include "support/GlTestContext.h"
#include "support/GlTrace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// A machine that writes nothing of its own, to show what the base leaves.
class BareMachine final : public Machine {
public:
    BareMachine(const char* name, unsigned count) : Machine(name, count) {}
    void draw() override {}
    void setupMachineView(float) override {}
};

// A machine whose constructor sets its pose and joints from a table that may
// or may not fill its parameter count.
class TableMachine final : public Machine {
public:
    TableMachine(unsigned count, std::initializer_list<Joint> joints) : Machine("t", count) {
        setStartPose(1, 2, 3, joints);
    }
    void draw() override {}
    void setupMachineView(float) override {}
};

}  // namespace

TEST(Machine, BaseConstructorNamesAndBoundsTheFirstThreeParameters) {
    char name[] = "digger";
    const BareMachine machine(name, 4);
    std::strcpy(name, "other");  // the name was copied
    EXPECT_EQ(machine.name, "digger");
    EXPECT_EQ(machine.parameters, (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(machine.parameterNames, (std::vector<std::string>{"X", "Z", "Orientation", ""}));
    const std::vector<std::pair<float, float>> ranges = {
        {-100, 100}, {-100, 100}, {0, 360}, {0, 0}};
    EXPECT_EQ(machine.parameterRanges, ranges);
    EXPECT_EQ(machine.owner, nullptr);
}

TEST(Machine, EveryListHasCountEntries) {
    // At 3 the base's own parameters fill the lists and Orientation comes last; at 7 and 12 the
    // last entry has no name yet.
    for (unsigned count : {3u, 7u, 12u}) {
        const BareMachine machine("m", count);
        EXPECT_EQ(machine.parameters.size(), count);
        EXPECT_EQ(machine.parameterNames.size(), count);
        EXPECT_EQ(machine.parameterRanges.size(), count);
        EXPECT_EQ(machine.parameterMeanings.size(), count);
        EXPECT_EQ(machine.parameterNames[count - 1], count == 3 ? "Orientation" : "");
    }
}

TEST(Machine, BaseHasNoToolAndNoDriversView) {
    BareMachine machine("m", 4);
    // Distinct non-zero values, so a write to any of them would show even if it only cleared them.
    float x = 1, y = 2, z = 3;
    EXPECT_FALSE(machine.getToolPosition(x, y, z));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);

    makeTestContextCurrent();
    glMatrixMode(GL_PROJECTION);
    startGlTrace();
    EXPECT_FALSE(machine.setupDriverView(1.0f));
    EXPECT_TRUE(stopGlTrace().empty());
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    glMatrixMode(GL_MODELVIEW);
}

TEST(Machine, JointTableSetsThePoseAndEachJointInOrderAndMustFillTheCount) {
    // A joint lists its name, lower and upper bound, start value, then meaning and unit. Lift
    // starts at 0 although its range is 1 to 90, and the 0 is kept, not clamped.
    const TableMachine machine(
        5, {{"Lift", 1, 90, 0, "lift of the arms", "degrees"}, {"Tilt", -5, 5, 2.5f}});
    EXPECT_EQ(machine.parameters, (std::vector<float>{1, 2, 3, 0, 2.5f}));
    EXPECT_EQ(machine.parameterNames,
              (std::vector<std::string>{"X", "Z", "Orientation", "Lift", "Tilt"}));
    const std::vector<std::pair<float, float>> ranges = {
        {-100, 100}, {-100, 100}, {0, 360}, {1, 90}, {-5, 5}};
    EXPECT_EQ(machine.parameterRanges, ranges);
    // Each joint's meaning and unit travel with it; the base names its own
    // three, and a joint given none has none.
    const auto meaningAt = [&](int i) {
        const Machine::Meaning& m = machine.parameterMeanings[std::size_t(i)];
        return m.meaning + " / " + m.unit;
    };
    EXPECT_EQ(meaningAt(2), "heading / degrees");
    EXPECT_EQ(meaningAt(3), "lift of the arms / degrees");
    EXPECT_EQ(meaningAt(4), " / ");

    // A count of 5 leaves room for two joints and gets one; a count of 4 leaves room for one and
    // gets two.
    EXPECT_THROW(TableMachine(5, {{"Lift", 1, 90, 0}}), std::logic_error);
    EXPECT_THROW(TableMachine(4, {{"Lift", 1, 90, 0}, {"Tilt", -5, 5, 0}}), std::logic_error);
}
