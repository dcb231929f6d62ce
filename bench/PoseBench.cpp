// The costs and the accuracy of posing a machine by its tool point, against
// the site's plain frame in the same run.
//
// Cases:
//   Solve/NAME     1,000 solves of one machine from its start pose, each to the
//                  tool point of a seeded random pose with every joint within
//                  its slider's range (so reachable); each solve timed on its
//                  own: "median_ms" and "worst_ms" over the 1,000,
//                  "worst_cpu_ms" the worst in the thread's processor time
//                  (which a busy machine's waits for a processor leave out), and
//                  "worst_miss", the farthest any solved tool point lands
//                  from its target, in world units
//   OutOfReach/NAME the same for 1,000 seeded targets beyond the machine's
//                  reach (30 to 150 units above its tool's highest point)
//   DragEvent/NAME one motion event of a Ctrl+left-drag of the tool point,
//                  handed to the view as the toolkit hands it: the pointer
//                  moved 2 pixels on along a circle of 40 pixels through the
//                  tool point's pixel, the target found in the level plane,
//                  the joints solved on from the last event's pose, set on
//                  the machine and shown on the sliders; alternated with one
//                  frame of the full site ("ref_us"), "vs_frame" is the
//                  event over the frame (the goal: under a quarter)
//   MoveEvent/NAME one motion event of a plain left-drag that moves the
//                  machine on the ground, handed to the view as the toolkit
//                  hands it: the pointer moved 2 pixels on along a circle of
//                  40 pixels through a pixel that shows the machine, the
//                  floor's point under it found, the machine's X and Z set,
//                  its pose read again and its clearance to every other
//                  machine measured, the sliders shown; alternated with one
//                  frame of the full site, "vs_frame" as for DragEvent (the
//                  goal: under a quarter)
//   MoveEvent/DumpTruckFacingBulldozer the dump truck's move from X = -100
//                  (its slider's end) and Z = -45: X stays there and each
//                  event slides it along Z, its wheels facing the
//                  bulldozer's blade and push arms from some 85 units, where
//                  the pieces' hulls leave the most pairs to the collision
//                  library's trees
//   MoveEvent/DumpTruckThroughCrane the dump truck's move from X = 0, Z = 75,
//                  across the crane: every event finds the two clashing
//                  (where every pair of crossing triangles took milliseconds)
//
// Every case of a drag starts from the site the window started with, so that
// what one case leaves (a machine chosen, the sliders it shows) does not reach
// the next whatever their order.
//
// Every frame ends in glFinish(), so the rasterising counts.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "bench/BenchSite.h"
#include "bench/FrameTiming.h"
#include "controls/MachinePicking.h"
#include "machines/Machine.h"
#include "pose/ToolPoseSolver.h"
#include "pose/WorldCameraView.h"

#include <FL/Fl.H>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int TargetCount = 1000;
constexpr unsigned Seed = 17;
constexpr double DragStep = 2;     // pixels
constexpr double DragRadius = 40;  // pixels
constexpr int DragEvents = 400;

Point3 toolAt(Machine& machine, const std::vector<float>& parameters) {
    return *ToolPoseSolver::toolPointAt(machine, parameters);
}

// The tool points of seeded random poses, every joint within its range.
std::vector<Point3> reachableTargets(Machine& machine) {
    std::mt19937 random(Seed);
    std::vector<Point3> targets;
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
std::vector<Point3> unreachableTargets(Machine& machine) {
    std::vector<Point3> targets = reachableTargets(machine);
    float top = -1e30f;
    for (const Point3& p : targets) top = std::max(top, float(p.y));
    std::mt19937 random(Seed + 1);
    for (Point3& p : targets) p.y = top + std::uniform_real_distribution<float>(30, 150)(random);
    return targets;
}

// The calling thread's processor time: unlike the clock, it leaves out the
// time the thread waited for a processor on a busy machine.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

void solveEach(benchmark::State& state, Machine* machine, bool reachable) {
    const std::vector<Point3> targets =
        reachable ? reachableTargets(*machine) : unreachableTargets(*machine);
    std::vector<double> times, cpuTimes;
    double worstMiss = 0;
    for (auto _ : state) {
        times.clear();
        cpuTimes.clear();
        for (const Point3& target : targets) {
            const double cpuStart = threadCpuMilliseconds();
            const auto start = std::chrono::steady_clock::now();
            const std::optional<ToolPose> pose = ToolPoseSolver::solve(*machine, target);
            const auto end = std::chrono::steady_clock::now();
            cpuTimes.push_back(threadCpuMilliseconds() - cpuStart);
            benchmark::DoNotOptimize(pose);
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            if (reachable) worstMiss = std::max(worstMiss, double(pose->miss));
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["worst_cpu_ms"] = *std::max_element(cpuTimes.begin(), cpuTimes.end());
    if (reachable) state.counters["worst_miss"] = worstMiss;
}

// One event of a left-drag over the view (with Ctrl, the tool's), as the
// toolkit hands it: from the press to the release the view is the pushed
// widget, and the pointer's place on the screen goes with its place in the
// view. (Without them, a press that chooses a machine with fewer sliders
// than the last makes the toolkit send a move from the pointer's stale place
// on the screen, which the press then reads as its own.)
void pointer(MoundryWindow* site, int event, double x, double y, int state) {
    Fl::e_x = int(std::lround(x));
    Fl::e_y = int(std::lround(y));
    Fl::e_x_root = Fl::e_x + site->view->x_root();
    Fl::e_y_root = Fl::e_y + site->view->y_root();
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_state = state | (event == FL_RELEASE ? 0 : FL_BUTTON1);
    if (event == FL_PUSH) Fl::pushed(site->view);
    site->view->handle(event);
    if (event == FL_RELEASE) Fl::pushed(nullptr);
    Fl::e_state = 0;
}

// A left-drag pressed at (x0, y0) under the modifier `modifiers`: the
// pointer goes round a circle through the press, DragStep pixels an event;
// each event is alternated with one frame of the full site. The release's
// undo step is taken back at the end.
void circleDrag(benchmark::State& state, MoundryWindow* site, double x0, double y0, int modifiers) {
    pointer(site, FL_PUSH, x0, y0, modifiers);
    double x = x0, y = y0;
    long event = 0;
    timeAgainst(state, noSetup(), TimedDraw{[&] {
                    const double angle = DragStep / DragRadius * double(++event);
                    x = x0 - DragRadius + DragRadius * std::cos(angle);
                    y = y0 + DragRadius * std::sin(angle);
                    pointer(site, FL_DRAG, x, y, modifiers);
                }},
                TimedDraw{[&] {
                    site->view->make_current();
                    site->view->draw();
                }},
                "vs_frame");
    pointer(site, FL_RELEASE, x, y, modifiers);
    site->services.get<SiteEditor>().undo();
}

// A Ctrl+left-drag through the tool point's pixel.
void dragEvent(benchmark::State& state, MoundryWindow* site, Machine* machine) {
    useStartSite(site, 0);
    site->selectMachine(machine);
    const Point3 tool = toolAt(*machine, machine->parameters);
    const ViewPixel pressed = WorldCameraView(*site).pixelOf(tool.x, tool.y, tool.z);
    circleDrag(state, site, pressed.x, pressed.y, FL_CTRL);
}

// A pixel of the view that shows the machine nearest, near where its
// centre stands two units up; false when none does.
bool pixelOn(MoundryWindow* site, Machine* machine, double& x, double& y) {
    const ViewPixel centre =
        WorldCameraView(*site).pixelOf(machine->parameters[0], 2, machine->parameters[1]);
    for (int r = 0; r < 30; r += 2)
        for (int dx = -r; dx <= r; dx += 2)
            for (int dy = -r; dy <= r; dy += 2)
                if (machineAt(*site, int(centre.x) + dx, int(centre.y) + dy) == machine) {
                    x = int(centre.x) + dx;
                    y = int(centre.y) + dy;
                    return true;
                }
    return false;
}

// A plain left-drag through a pixel of the machine, which moves it.
void dragMachine(benchmark::State& state, MoundryWindow* site, Machine* machine) {
    double x0 = 0, y0 = 0;
    if (!pixelOn(site, machine, x0, y0)) {
        state.SkipWithError("no pixel shows the machine");
        return;
    }
    circleDrag(state, site, x0, y0, 0);
}

void moveEvent(benchmark::State& state, MoundryWindow* site, Machine* machine) {
    useStartSite(site, 0);
    dragMachine(state, site, machine);
}

// The dump truck's move from (x, z); the drag's circle goes left of the
// press, so from X = -100, its slider's end, X stays there and Z follows the
// pointer.
void moveTruckFrom(benchmark::State& state, MoundryWindow* site, Machine* truck, float x, float z) {
    useStartSite(site, 0);
    truck->parameters[0] = x;
    truck->parameters[1] = z;
    site->showParameters();
    site->view->make_current();
    site->view->draw();
    dragMachine(state, site, truck);
    useStartSite(site, 0);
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
        benchmark::RegisterBenchmark(("MoveEvent/" + machine->name).c_str(), moveEvent, site,
                                     machine)
            ->Iterations(DragEvents)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime();
        if (machine->name != "DumpTruck") continue;
        const struct {
            const char* name;
            float x, z;
        } from[] = {{"MoveEvent/DumpTruckFacingBulldozer", -100, -45},
                    {"MoveEvent/DumpTruckThroughCrane", 0, 75}};
        for (const auto& start : from)
            benchmark::RegisterBenchmark(start.name, moveTruckFrom, site, machine, start.x, start.z)
                ->Iterations(DragEvents)
                ->Unit(benchmark::kMicrosecond)
                ->UseManualTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    return runSiteBenchmarks(argc, argv, "moundry_pose_bench", registerCases);
}
