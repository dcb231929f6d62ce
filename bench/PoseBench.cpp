// The costs and the accuracy of posing a machine by its tool point, against
// the site's plain frame in the same run.
//
// Cases:
//   Solve/NAME     1,000 solves of one machine from its start pose, each to the
//                  tool point of a seeded random pose with every joint within
//                  its slider's range (so reachable); each solve timed on its
//                  own: "median_ms" and "worst_ms" over the 1,000, and
//                  "worst_miss", the farthest any solved tool point lands
//                  from its target, in world units
//   OutOfReach/NAME the same for 1,000 seeded targets beyond the machine's
//                  reach (30 to 150 units above its tool's highest point)
//   DragEvent/NAME one motion event of a drag of the tool point: the target
//                  moved 0.5 world units on along a circle in the horizontal
//                  plane, the joints solved on from the last event's pose,
//                  set on the machine and shown on the sliders; alternated
//                  with one frame of the full site ("ref_us"), "vs_frame" is
//                  the event over the frame (the goal: under a quarter)
//
// Every frame ends in glFinish(), so the rasterising counts.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "bench/BenchSite.h"
#include "bench/FrameTiming.h"
#include "machines/Machine.h"
#include "pose/ToolPoseSolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int TargetCount = 1000;
constexpr unsigned Seed = 17;
constexpr float DragStep = 0.5f;
constexpr float DragRadius = 10;
constexpr int DragEvents = 400;

ToolPoint toolAt(Machine& machine, const std::vector<float>& parameters) {
    return *ToolPoseSolver::toolPointAt(machine, parameters);
}

// The tool points of seeded random poses, every joint within its range.
std::vector<ToolPoint> reachableTargets(Machine& machine) {
    std::mt19937 random(Seed);
    std::vector<ToolPoint> targets;
    for (int n = 0; n < TargetCount; ++n) {
        std::vector<float> pose = machine.parameters;
        for (std::size_t j = 3; j < pose.size(); ++j) {
            const auto [low, high] = machine.parameterRanges[j];
            pose[j] = std::uniform_real_distribution<float>(low, high)(random);
        }
        targets.push_back(toolAt(machine, pose));
    }
    return targets;
}

// Those points lifted 30 to 150 units above the highest of them.
std::vector<ToolPoint> unreachableTargets(Machine& machine) {
    std::vector<ToolPoint> targets = reachableTargets(machine);
    float top = -1e30f;
    for (const ToolPoint& p : targets) top = std::max(top, p.y);
    std::mt19937 random(Seed + 1);
    for (ToolPoint& p : targets) p.y = top + std::uniform_real_distribution<float>(30, 150)(random);
    return targets;
}

void solveEach(benchmark::State& state, Machine* machine, bool reachable) {
    const std::vector<ToolPoint> targets =
        reachable ? reachableTargets(*machine) : unreachableTargets(*machine);
    std::vector<double> times;
    double worstMiss = 0;
    for (auto _ : state) {
        times.clear();
        for (const ToolPoint& target : targets) {
            const auto start = std::chrono::steady_clock::now();
            const std::optional<ToolPose> pose = ToolPoseSolver::solve(*machine, target);
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(pose);
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            if (reachable) worstMiss = std::max(worstMiss, double(pose->miss));
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    if (reachable) state.counters["worst_miss"] = worstMiss;
}

// The drag's target goes round a circle about the tool point's start, in its
// horizontal plane, DragStep units an event; each event's pose is set on the
// chosen machine and shown on its sliders, as the window's drag does, and
// alternated with one frame of the full site.
void dragEvent(benchmark::State& state, MoundryWindow* site, Machine* machine) {
    site->selectMachine(machine);
    const std::vector<float> start = machine->parameters;
    const ToolPoint centre = toolAt(*machine, start);
    const double stepAngle = DragStep / DragRadius;
    long event = 0;
    timeAgainst(state, noSetup(), TimedDraw{[&] {
                    const double angle = stepAngle * double(event++);
                    const ToolPoint target{centre.x + DragRadius * float(std::cos(angle)), centre.y,
                                           centre.z + DragRadius * float(std::sin(angle))};
                    const std::optional<ToolPose> pose =
                        ToolPoseSolver::solve(*machine, target, ToolPoseSolver::Search::Onward);
                    if (pose) machine->parameters = pose->parameters;
                    site->showParameters();
                }},
                TimedDraw{[&] {
                    site->view->make_current();
                    site->view->draw();
                }},
                "vs_frame");
    machine->parameters = start;
    site->showParameters();
}

void registerCases(MoundryWindow* site) {
    for (Machine* machine : site->machines) {
        benchmark::RegisterBenchmark(("Solve/" + machine->name).c_str(), solveEach, machine, true)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OutOfReach/" + machine->name).c_str(), solveEach, machine,
                                     false)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DragEvent/" + machine->name).c_str(), dragEvent, site,
                                     machine)
            // A fixed count: the event's own time is so short that the
            // toolkit's choice would take thousands of frames with it.
            ->Iterations(DragEvents)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    return runSiteBenchmarks(argc, argv, "moundry_pose_bench", registerCases);
}
