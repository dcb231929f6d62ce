// The exact GL calls each site machine's chase and driver views make, for a
// pose whose sums do not come out round, so that every float is checked.

#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"

#include "support/GlTestContext.h"
#include "support/GlTrace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float X = 12.3f, Z = -45.6f, Heading = 78.9f, Spin = -33.3f;
// gluPerspective takes doubles, so it receives this float widened, rounding included, and not 625
// / 590 worked out in double.
constexpr float Aspect = 625.0f / 590.0f;

using Calls = std::vector<GlCall>;

// The perspective set-up every machine view opens with.
Calls perspective(double fieldOfView) {
    return {{"glMatrixMode", {GL_PROJECTION}},
            {"glLoadIdentity", {}},
            {"gluPerspective", {fieldOfView, Aspect, 0.1, 1000}},
            {"glMatrixMode", {GL_MODELVIEW}},
            {"glLoadIdentity", {}}};
}

Calls then(Calls first, const Calls& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Calls as GL receives them: the float arguments as floats.
Calls chase(float pitch, float eyeX, float eyeY, float eyeZ) {
    // The translation is called last and so acts on the world first: it brings the eye to the
    // origin, then come the turn of -20 and the pitch. For the bulldozer x is -12.3 - 30 = -42.3,
    // summed in float.
    return then(perspective(40), {{"glRotatef", {pitch, 1, 0, 0}},
                                  {"glRotatef", {-20, 0, 1, 0}},
                                  {"glTranslatef", {-X - eyeX, -eyeY, -Z - eyeZ}}});
}

Calls seat(float turn, float ahead, float height) {
    // The two shifts by ahead put the turn about the machine's origin, so the eye rides round it
    // at that distance; the 90 degrees then bring +X, the way ahead, onto GL's viewing direction
    // -Z.
    return then(perspective(70), {{"glRotatef", {90, 0, 1, 0}},
                                  {"glTranslatef", {-ahead, 0, 0}},
                                  {"glRotatef", {-turn, 0, 1, 0}},
                                  {"glTranslatef", {ahead, 0, 0}},
                                  {"glTranslatef", {-X - ahead, -height, -Z}}});
}

Calls traced(const std::function<void()>& setUp) {
    makeTestContextCurrent();
    startGlTrace();
    setUp();
    return stopGlTrace();
}

void expectCalls(const Calls& actual, const Calls& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << "call " << i;
        // Compared with no tolerance, so a sum made in double, or in another order, can fail here.
        EXPECT_EQ(actual[i].args, expected[i].args) << "call " << i << " " << actual[i].name;
    }
}

}  // namespace

TEST(MachineCamera, EachMachineViewMakesExactlyItsOwnCalls) {
    Bulldozer dozer("Bulldozer", X, Z, Heading, 10);
    Excavator excavator("Excavator", X, Z, Heading, Spin, 20, 30, 40);
    DumpTruck truck("DumpTruck", X, Z, Heading, 10);
    TruckCrane crane("TruckCrane", X, Z, Heading, Spin, 20, 1, 2, 3);

    struct Case {
        const char* name;
        Machine& machine;
        Calls chaseCalls;
        Calls driverCalls;
    };
    // The bulldozer's driver calls are written out because seat() does not fit: the eye is over
    // the machine's origin, 25 up, and the opening turn is -90, so it looks along the model's -X.
    // The excavator's seat turns with its house, by 78.9 - 33.3 = 45.6; the crane's turns by
    // heading alone.
    const Case cases[] = {
        {"bulldozer", dozer, chase(25, 30, 50, 80),
         then(perspective(70), {{"glRotatef", {-90, 0, 1, 0}},
                                {"glRotatef", {-Heading, 0, 1, 0}},
                                {"glTranslatef", {-X, -25, -Z}}})},
        {"excavator", excavator, chase(15, 35, 60, 110), seat(Heading + Spin, 20, 20)},
        {"dump truck", truck, chase(20, 25, 50, 80), seat(Heading, 15, 22)},
        {"truck crane", crane, chase(20, 30, 50, 90), seat(Heading, 33, 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCalls(traced([&] { c.machine.setupMachineView(Aspect); }), c.chaseCalls);
        bool drives = false;
        expectCalls(traced([&] { drives = c.machine.setupDriverView(Aspect); }), c.driverCalls);
        EXPECT_TRUE(drives);
    }
}
