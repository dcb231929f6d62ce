// Frame times of the site view's draw pass in a real GLX window, against a
// ceiling: the same frame compiled once into a display list and replayed.
//
// Cases:
//   Frame/rocks:N          the whole pass (floor, N rocks, every machine) under
//                          the world camera's start pose, at the view's size
//   Machine/NAME           one registered machine's draw() alone, after the
//                          camera, lights and floor are set as the pass sets them
//   Plan/start             the plan (N) of the start site with everything it
//                          draws over it (the grid and its labels, the scale
//                          bar, the north arrow, each machine's footprint
//                          and name), against the same site seen straight
//                          down by the world camera (V) with nothing over it
//                          ("vs_bare"); the footprints are worked out once,
//                          before the first frame, as when the plan is shown
//   Plan/everything        the plan of the start site in metres (a world unit
//                          0.25 m, so every zone has its margin) with every
//                          machine's footprint and zones (Shift+Z) and six
//                          dimension lines, against the same plan bare: its
//                          grid, scale bar and north arrow alone ("vs_bare")
//
// Each case alternates its draw with its ceiling, frame by frame, and gives
// the ceiling's time ("ref_us") and the ratio of the two ("vs_ceiling").
// Every timed frame ends in glFinish(), so the rasterising counts. Heap
// allocations are counted and reported per frame: the pass is meant to
// allocate nothing.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "bench/BenchSite.h"
#include "bench/FrameTiming.h"
#include "clearance/ZoneView.h"
#include "machines/Machine.h"
#include "plan/PlanView.h"
#include "render/PlanSight.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// The whole pass, as the toolkit runs it without the buffer swap, against
// the same frame compiled once and replayed from a display list.
void framePass(benchmark::State& state, MoundryWindow* site, int rockCount) {
    SiteDisplay* view = site->view;
    useRocks(site, rockCount);
    const GLuint list = compileList(view, [&] { view->draw(); });
    timeAgainst(state, noSetup(), TimedDraw{[&] {
                    view->make_current();
                    view->draw();
                }},
                TimedDraw{[&] {
                    view->make_current();
                    glCallList(list);
                }},
                "vs_ceiling");
    glDeleteLists(list, 1);
}

// One machine's draw() on top of the empty site's pass, which runs untimed
// before each frame, against the same draw replayed from a display list.
void machineDraw(benchmark::State& state, MoundryWindow* site, Machine* machine) {
    EmptySite empty(site);
    const GLuint list = compileList(site->view, [&] { machine->draw(); });
    timeAgainst(state, UntimedSetup{[&] { empty.draw(); }}, TimedDraw{[&] { machine->draw(); }},
                TimedDraw{[&] { glCallList(list); }}, "vs_ceiling");
    glDeleteLists(list, 1);
}

// The plan's whole pass against the bare site straight down.
void planPass(benchmark::State& state, MoundryWindow* site) {
    useStartSite(site, 0);
    SiteDisplay* view = site->view;
    PlanSight& plan = site->site.planSight();
    site->site.camera().planView();
    auto drawWith = [&](bool shown) {
        return TimedDraw{[&, shown] {
            plan.shown = shown;
            view->make_current();
            view->draw();
        }};
    };
    timeAgainst(state, noSetup(), drawWith(true), drawWith(false), "vs_bare");
    plan.shown = false;
    useStartSite(site, 0);
}

// The plan with everything a planner shows over it against the plan bare.
// Both frames draw the plan; the bare one hides the footprints, the zones
// and the dimension lines for its own frame only, so that what either
// works out once (the footprints, the zones) is kept for both.
void planEverything(benchmark::State& state, MoundryWindow* site) {
    useStartSite(site, 0);
    site->site.plan().unit = SiteUnit("m", 0.25);
    std::vector<DimensionLine> lines;
    const std::vector<Machine*>& machines = site->site.machines();
    for (std::size_t a = 0; a < machines.size(); ++a)
        for (std::size_t b = a + 1; b < machines.size(); ++b)
            lines.push_back({machines[a]->parameters[0], machines[a]->parameters[1],
                             machines[b]->parameters[0], machines[b]->parameters[1]});
    std::vector<DimensionLine>& shownLines = site->site.plan().dimensions;
    shownLines = lines;
    PlanView& plan = site->services.get<PlanView>();
    ZoneView& zones = site->services.get<ZoneView>();
    site->site.planSight().shown = true;
    site->site.planSight().reset();
    zones.shown = ZoneView::EveryMachine;
    SiteDisplay* view = site->view;
    auto drawWith = [&](bool everything) {
        return TimedDraw{[&, everything] {
            plan.outlined = everything;
            zones.shown = everything ? ZoneView::EveryMachine : ZoneView::Hidden;
            if (everything != !shownLines.empty()) std::swap(shownLines, lines);
            view->make_current();
            view->draw();
        }};
    };
    timeAgainst(state, noSetup(), drawWith(true), drawWith(false), "vs_bare");
    plan.outlined = true;
    zones.shown = ZoneView::Hidden;
    useStartSite(site, 0);
}

// The pairs of frames a repetition of the large frames runs, or 0 to leave
// it to the minimum time. A frame of 10,000 rocks or more spends most of
// its time moving vertices through memory, and on this shared machine one
// such frame's time wanders by a fifth against the next one's even with
// the driver on one thread: one pair's ratio has a standard deviation of
// about 0.2. The median of n pairs then wanders by about 0.25 / sqrt(n),
// so these counts keep a repetition's ratio within about ±0.05 of the
// others'. At 10,000 rocks 160 pairs (13 s a repetition) rather than 80
// also spread a slow spell of the machine's memory over more of the
// repetitions. Left to the minimum time, a 100,000-rock repetition (a third
// of a second a frame) would be one pair.
int pairsFor(int rocks) {
    if (rocks >= 100000) return 60;
    if (rocks >= 10000) return 160;
    return 0;
}

void registerCases(MoundryWindow* site) {
    for (int rocks : {0, 100, 1000, 10000, 100000}) {
        const std::string suffix = "/rocks:" + std::to_string(rocks);
        benchmark::internal::Benchmark* frame =
            benchmark::RegisterBenchmark(("Frame" + suffix).c_str(), framePass, site, rocks)
                ->Unit(benchmark::kMicrosecond)
                ->UseManualTime();
        if (const int pairs = pairsFor(rocks)) frame->Iterations(pairs);
    }
    benchmark::RegisterBenchmark("Plan/start", planPass, site)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("Plan/everything", planEverything, site)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    if (site->machines.empty())
        std::fprintf(stderr,
                     "moundry_bench: no machines are registered; only the frame cases run\n");
    for (Machine* machine : site->machines) {
        const std::string suffix = "/" + machine->name;
        benchmark::RegisterBenchmark(("Machine" + suffix).c_str(), machineDraw, site, machine)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    return runSiteBenchmarks(argc, argv, "moundry_bench", registerCases);
}
