// A machine's move and turn on the ground, from the floor's points under the
// press and the pointer: whole units and degrees, the sliders' ranges and a
// heading that goes round past 360.

#include "pose/MachineMove.h"

#include "support/ProbeMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A point of the floor `radius` from (x, z) at `heading` degrees, in the
// sense Orientation turns a machine (+X towards -Z).
Point3 around(double x, double z, double heading, double radius = 10) {
    const double a = heading * M_PI / 180;
    return {x + radius * std::cos(a), 0, z - radius * std::sin(a)};
}

}  // namespace

TEST(MachineMove, MovesInWholeUnitsWithinTheSlidersRange) {
    struct Case {
        const char* name;
        float x, z;     // at the press
        double dx, dz;  // how far the pointer went on the floor
        float movedX, movedZ;
    } cases[] = {
        {"whole units", 10, -5, 2.6, -1.4, 13, -6},
        {"less than half a unit moves nothing", 10.5f, -5, 0.4, -0.3, 10.5f, -5},
        {"a half unit's start is kept", 10.5f, 0, 3.2, 0, 13.5f, 0},
        {"the range's end holds it", 98, -97, 5, -9, 100, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeMachine machine("probe", 5);
        machine.parameters = {c.x, c.z, 30, 3.5f, 4.5f};
        MachineMove move(machine, MachineMove::Move, {1, 0, 2});
        move.follow({1 + c.dx, 0, 2 + c.dz});
        EXPECT_EQ(machine.parameters, (std::vector<float>{c.movedX, c.movedZ, 30, 3.5f, 4.5f}));
    }
}

// The heading follows the pointer round the machine's own (X, Z), in whole
// degrees kept within 0 to 360, however many times it goes round; a pointer
// over the centre itself leaves it.
TEST(MachineMove, TurnsAboutItsOwnPositionInWholeDegrees) {
    ProbeMachine machine("probe", 4);
    machine.parameters = {5, 7, 350.25f, 1};
    const std::vector<float> before = machine.parameters;
    MachineMove move(machine, MachineMove::Turn, around(5, 7, 80));
    struct Step {
        double heading;  // of the pointer about the machine
        float orientation;
    } steps[] = {{80.2, 350.25f}, {95.4, 5.25f}, {170, 80.25f}, {260, 170.25f},
                 {350, 260.25f},  {80, 350.25f}, {60, 330.25f}, {-100, 170.25f}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.heading);
        move.follow(around(5, 7, s.heading));
        EXPECT_EQ(machine.parameters[2], s.orientation);
        EXPECT_EQ(machine.parameters[0], 5);
        EXPECT_EQ(machine.parameters[1], 7);
    }
    EXPECT_FALSE(move.follow({5, 0, 7})) << "over its centre";
    move.putBack();
    EXPECT_EQ(machine.parameters, before);
}
