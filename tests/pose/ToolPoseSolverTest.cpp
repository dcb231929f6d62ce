#include "pose/ToolPoseSolver.h"

#include "machines/ExampleMachine.h"
#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The site's four machines at their start poses, as the site creates them.
struct SiteMachines {
    Bulldozer dozer{"Bulldozer", 10, -70, 90, 0};
    Excavator excavator{"Excavator", 70, 10, 180, 0, 45, 100, 50};
    DumpTruck truck{"DumpTruck", -70, 0, 270, 0};
    TruckCrane crane{"TruckCrane", 0, 70, 180, 0, 0, 0.5f, 0.5f, 4};
    std::vector<Machine*> all() { return {&dozer, &excavator, &truck, &crane}; }
};

Point3 toolOf(Machine& machine, const std::vector<float>& parameters) {
    return *ToolPoseSolver::toolPointAt(machine, parameters);
}

double distance(Point3 a, Point3 b) {
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z);
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// What every solved pose keeps to: the base exactly as it was, the joints
// the solver moved within their ranges, and a tool point and miss that are
// the machine's own.
void expectSoundPose(Machine& machine, const std::vector<float>& before, const ToolPose& pose,
                     Point3 target) {
    ASSERT_EQ(pose.parameters.size(), before.size());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(pose.parameters[i], before[i]) << i;
    for (std::size_t j = 3; j < before.size(); ++j) {
        if (pose.parameters[j] == before[j]) continue;
        EXPECT_GE(pose.parameters[j], machine.parameterRanges[j].first) << j;
        EXPECT_LE(pose.parameters[j], machine.parameterRanges[j].second) << j;
    }
    const Point3 tool = toolOf(machine, pose.parameters);
    EXPECT_EQ(distance(tool, pose.tool), 0.0);
    EXPECT_NEAR(pose.miss, distance(tool, target), 1e-6 * std::max(1.0, double(pose.miss)));
}

TEST(ToolPoseSolver, ReachesSeededReachableTargetsOnEveryMachine) {
    SiteMachines site;
    for (Machine* machine : site.all()) {
        SCOPED_TRACE(machine->name);
        const std::vector<float> start = machine->parameters;
        std::mt19937 random(17);
        double worst = 0;
        for (int n = 0; n < 300; ++n) {
            std::vector<float> pose = start;
            for (std::size_t j = 3; j < pose.size(); ++j) {
                const auto [low, high] = machine->parameterRanges[j];
                pose[j] = std::uniform_real_distribution<float>(low, high)(random);
            }
            const Point3 target = toolOf(*machine, pose);
            const std::optional<ToolPose> solved = ToolPoseSolver::solve(*machine, target);
            ASSERT_TRUE(solved);
            expectSoundPose(*machine, start, *solved, target);
            EXPECT_TRUE(solved->reached()) << "target " << n << " missed by " << solved->miss;
            worst = std::max(worst, double(solved->miss));
            // The machine itself is left as it was.
            ASSERT_TRUE(sameBits(machine->parameters, start));
        }
        EXPECT_LE(worst, ToolPoseSolver::ReachTolerance);
    }
}

// Out of reach, the tool comes as near as any pose in range brings it: no
// point of a dense sampling of the joints' ranges lies nearer the target.
TEST(ToolPoseSolver, OutOfReachGivesTheNearestPoseAndItsMiss) {
    struct Case {
        std::size_t machine;
        Point3 target;
    };
    const Case cases[] = {
        {0, {10, 40, -70}},              // high above the bulldozer's blade
        {0, {-40, 5, -100}},             // off the blade's arc to one side
        {1, {70, 200, 10}},              // far above the excavator
        {1, {200, 0, 10}},               // behind it, beyond its spin
        {2, {-70, 60, 0}},               // above the dump truck's bed
        {3, {0, 150, 300}},              // beyond the crane's longest boom
        {3, {0, -80, 70}},               // below the crane's longest drop
        {3, {21.36f, 44.55f, 213.87f}},  // beyond the crane's spin from its start
    };
    SiteMachines site;
    const std::vector<Machine*> machines = site.all();
    for (const Case& c : cases) {
        Machine& machine = *machines[c.machine];
        SCOPED_TRACE(machine.name + " to " + std::to_string(c.target.x) + " " +
                     std::to_string(c.target.y) + " " + std::to_string(c.target.z));
        const std::vector<float> start = machine.parameters;
        const std::optional<ToolPose> solved = ToolPoseSolver::solve(machine, c.target);
        ASSERT_TRUE(solved);
        expectSoundPose(machine, start, *solved, c.target);
        EXPECT_FALSE(solved->reached());

        // The nearest of up to 20,000 sampled poses, each joint over its range.
        const std::size_t joints = start.size() - 3;
        const int values = joints == 1 ? 20001 : int(std::pow(20000.0, 1.0 / double(joints)));
        std::vector<int> index(joints, 0);
        double nearest = 1e30;
        for (bool more = true; more;) {
            std::vector<float> pose = start;
            for (std::size_t k = 0; k < joints; ++k) {
                const auto [low, high] = machine.parameterRanges[3 + k];
                pose[3 + k] = low + (high - low) * float(index[k]) / float(values - 1);
            }
            nearest = std::min(nearest, distance(toolOf(machine, pose), c.target));
            std::size_t k = 0;
            while (k < joints && ++index[k] == values) index[k++] = 0;
            more = k < joints;
        }
        EXPECT_LE(solved->miss, nearest + 1e-3);
    }
}

// A machine with a joint that moves its tool and one that does not (a lamp
// on the cab), the lamp starting outside its range.
class LampCrane : public Machine {
public:
    LampCrane() : Machine("lamp crane", 5) {
        parameterNames[3] = "Reach";
        parameterRanges[3] = {2, 10};
        parameters[3] = 5;
        parameterNames[4] = "Lamp";
        parameterRanges[4] = {0, 1};
        parameters[4] = -3;
    }
    void draw() override {}
    void setupMachineView(float) override {}
    bool getToolPosition(float& x, float& y, float& z) override {
        x = parameters[0] + parameters[3];
        y = 2;
        z = parameters[1];
        return true;
    }
};

TEST(ToolPoseSolver, LeavesTheBaseAndJointsThatDoNotMoveTheToolAlone) {
    LampCrane crane;
    crane.parameters[0] = 3;
    crane.parameters[1] = -4;
    crane.parameters[2] = 33.3f;
    const std::vector<float> start = crane.parameters;
    EXPECT_EQ(ToolPoseSolver::movingJoints(crane), std::vector<std::size_t>{3});

    // Reachable: the reach alone goes to 8; out of reach: it stops at 10.
    for (Point3 target : {Point3{11, 2, -4}, Point3{20, 9, 5}}) {
        const std::optional<ToolPose> solved = ToolPoseSolver::solve(crane, target);
        ASSERT_TRUE(solved);
        EXPECT_TRUE(sameBits({solved->parameters.begin(), solved->parameters.begin() + 3},
                             {start.begin(), start.begin() + 3}));
        EXPECT_EQ(solved->parameters[4], -3.0f);
        EXPECT_NEAR(solved->parameters[3], target.x == 11 ? 8.0f : 10.0f, 1e-4);
    }

    // The site's machines: every one of their joints moves the tool, and
    // no target moves a base.
    SiteMachines site;
    for (Machine* machine : site.all()) {
        EXPECT_EQ(ToolPoseSolver::movingJoints(*machine).size(), machine->parameters.size() - 3);
        const std::optional<ToolPose> solved = ToolPoseSolver::solve(*machine, {0, 10, 0});
        ASSERT_TRUE(solved);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(solved->parameters[i], machine->parameters[i]);
    }
}

TEST(ToolPoseSolver, ATargetAtTheToolChangesNothing) {
    // The bulldozer's blade starts at 0, below its slider's minimum of 1: a
    // solve to where the tool already is keeps it there.
    Bulldozer dozer("Bulldozer", 10, -70, 90, 0);
    float x = 0, y = 0, z = 0;
    dozer.getToolPosition(x, y, z);
    const Point3 here{x, y, z};
    const std::optional<ToolPose> solved = ToolPoseSolver::solve(dozer, here);
    ASSERT_TRUE(solved);
    EXPECT_TRUE(sameBits(solved->parameters, dozer.parameters));
    EXPECT_EQ(solved->miss, 0.0f);
}

// A target a little way off moves the joints a little way: the solve starts
// from the current pose and does not swap to another arm configuration.
TEST(ToolPoseSolver, ANearTargetChangesThePoseLittle) {
    Excavator excavator("Excavator", 70, 10, 180, 0, 45, 100, 50);
    TruckCrane crane("TruckCrane", 0, 70, 180, 0, 30, 5, 5, 4);
    for (Machine* machine : {static_cast<Machine*>(&excavator), static_cast<Machine*>(&crane)}) {
        SCOPED_TRACE(machine->name);
        float x = 0, y = 0, z = 0;
        machine->getToolPosition(x, y, z);
        Point3 target{x, y, z};
        target.x += 0.5f;
        target.y -= 0.3f;
        const std::optional<ToolPose> solved = ToolPoseSolver::solve(*machine, target);
        ASSERT_TRUE(solved);
        EXPECT_TRUE(solved->reached());
        for (std::size_t j = 3; j < machine->parameters.size(); ++j)
            EXPECT_NEAR(solved->parameters[j], machine->parameters[j], 3.0) << j;
        // A drag's search, on from the pose only, finds the same pose here.
        const std::optional<ToolPose> onward =
            ToolPoseSolver::solve(*machine, target, ToolPoseSolver::Search::Onward);
        ASSERT_TRUE(onward);
        EXPECT_TRUE(sameBits(onward->parameters, solved->parameters));
    }
}

TEST(ToolPoseSolver, IsDeterministicBitForBit) {
    SiteMachines one, other;
    const std::vector<Machine*> first = one.all(), second = other.all();
    const Point3 targets[] = {{60, 20, 30}, {-50, 8, 0}, {0, 40, 90}, {500, 500, 500}};
    for (std::size_t m = 0; m < first.size(); ++m) {
        for (Point3 target : targets) {
            const std::optional<ToolPose> a = ToolPoseSolver::solve(*first[m], target);
            const std::optional<ToolPose> b = ToolPoseSolver::solve(*second[m], target);
            const std::optional<ToolPose> again = ToolPoseSolver::solve(*first[m], target);
            ASSERT_TRUE(a && b && again);
            EXPECT_TRUE(sameBits(a->parameters, b->parameters)) << first[m]->name;
            EXPECT_TRUE(sameBits(a->parameters, again->parameters)) << first[m]->name;
            EXPECT_EQ(std::memcmp(&a->miss, &b->miss, sizeof(float)), 0);
        }
    }
}

TEST(ToolPoseSolver, RefusesAMachineWithoutAToolAndATargetThatIsNoPoint) {
    ExampleMachine cube("cube", 0, 0, 0, 5);
    EXPECT_FALSE(ToolPoseSolver::solve(cube, {1, 2, 3}));
    Excavator excavator("Excavator", 70, 10, 180, 0, 45, 100, 50);
    const float nan = std::nanf(""), inf = INFINITY;
    for (Point3 target : {Point3{nan, 0, 0}, Point3{0, inf, 0}, Point3{0, 0, -inf}})
        EXPECT_FALSE(ToolPoseSolver::solve(excavator, target));
}

}  // namespace
