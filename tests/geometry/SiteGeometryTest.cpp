#include "geometry/SiteGeometry.h"

#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "picture/OffscreenContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A machine that counts how often it is drawn: every shape and every pose
// read draws it.
template <class Kind>
class Counted final : public Kind {
public:
    using Kind::Kind;
    void draw() override {
        ++draws;
        Kind::draw();
    }
    int draws = 0;
};

class SiteGeometryTest : public ::testing::Test {
protected:
    SiteGeometryTest() { OffscreenContext::shared().makeCurrent(1, 1); }

    Counted<Bulldozer> bulldozer{"Bulldozer", 10, -70, 90, 0};
    Counted<Excavator> excavator{"Excavator", 70, 10, 180, 0, 45, 100, 50};
    std::vector<Machine*> site{&bulldozer, &excavator};
    SiteGeometry geometry;
};

// Each machine is captured once, and read again only after its parameters
// change: asking again, as the pick and the clearance both do, draws nothing.
TEST_F(SiteGeometryTest, EachMachineIsReadOnceAChange) {
    const std::vector<PosedMachine>& posed = geometry.pose(site);
    ASSERT_EQ(posed.size(), 2u);
    EXPECT_EQ(posed[1].shape->parts.size(), 6u);
    const int shapeAndPose = excavator.draws;
    EXPECT_GT(shapeAndPose, 0);
    EXPECT_EQ(bulldozer.draws, shapeAndPose);
    const std::vector<unsigned long> first = geometry.poseReadings();

    geometry.pose(site);
    EXPECT_EQ(excavator.draws, shapeAndPose);
    EXPECT_EQ(bulldozer.draws, shapeAndPose);
    EXPECT_EQ(geometry.poseReadings(), first);

    // The excavator turns: only its pose is read again, in one draw.
    const double turnBefore = posed[1].poses[1].rotation[0];
    excavator.parameters[3] = 40;
    geometry.pose(site);
    EXPECT_EQ(excavator.draws, shapeAndPose + 1);
    EXPECT_EQ(bulldozer.draws, shapeAndPose);
    EXPECT_EQ(geometry.poseReadings()[0], first[0]);
    EXPECT_NE(geometry.poseReadings()[1], first[1]);
    EXPECT_NE(posed[1].poses[1].rotation[0], turnBefore);

    // Another machine in the list's place is read as a new one.
    Counted<Excavator> other{"Excavator", 70, 10, 180, 40, 45, 100, 50};
    site[1] = &other;
    geometry.pose(site);
    EXPECT_GT(other.draws, 0);
    EXPECT_NE(geometry.poseReadings()[1], first[1]);
}

}  // namespace
