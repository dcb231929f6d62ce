// The costs of the program's controls beyond drawing: the undo history's
// memory per step and its undo and redo of a large Clear Rocks, and one pick
// in the world view against one frame of the same site.
//
// Cases:
//   HistoryStep/KIND       1,000 steps of one kind recorded; "bytes/step" is the
//                          heap the history holds per step (glibc's count of
//                          bytes in use, before and after)
//   UndoClearRocks/rocks:N the undo of a Clear Rocks of N rocks (the redo untimed)
//   RedoClearRocks/rocks:N its redo (the undo untimed)
//   Pick/rocks:N           one left-click pick on the excavator, full site,
//                          alternated with one frame of the same site
//                          ("ref_us"); "vs_frame" is the pick over the frame
//   Pick/moved/rocks:N     the same, with the excavator's boom moved before
//                          each pick, so the pick reads where it stands anew

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "bench/BenchSite.h"
#include "bench/FrameTiming.h"
#include "controls/MachinePicking.h"
#include "machines/Machine.h"
#include "support/WindowProjection.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Valuator.H>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int StepsMeasured = 1000;

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

enum StepKind { SliderStep, AddRockStep, HomeStep };

// Records one step of the kind: a key press on a slider of the crane (each
// on a new gesture), a rock, or the crane sent home after a move.
void recordStep(MoundryWindow* site, SiteEditor& editor, StepKind kind, int i) {
    Machine* crane = site->machines.back();
    std::vector<float> before = crane->parameters;
    switch (kind) {
    case SliderStep:
        crane->parameters[3] = float(i % 360 - 180);
        editor.slidersMoved(crane, std::move(before), site->sliders[3]);
        editor.history.endGesture();
        break;
    case AddRockStep:
        site->rocks.emplace_back(float(i), 0.0f, 1.0f);
        editor.rockAdded();
        break;
    case HomeStep:
        crane->parameters[4] = float(1 + i % 70);
        editor.homeMachine(crane);
        break;
    }
}

void historyStep(benchmark::State& state, MoundryWindow* site, StepKind kind) {
    site->selectMachine(site->machines.back());
    // Found once, as the window's callbacks hold it: a lookup of the
    // service on every step would be timed with the step.
    SiteEditor& editor = site->services.get<SiteEditor>();
    double bytesPerStep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.history.clear();
        site->rocks.clear();
        site->rocks.shrink_to_fit();
        site->rocks.reserve(StepsMeasured);
        const std::size_t before = heapInUse();
        state.ResumeTiming();
        for (int i = 0; i < StepsMeasured; ++i) recordStep(site, editor, kind, i);
        state.PauseTiming();
        bytesPerStep = double(heapInUse() - before) / StepsMeasured;
        state.ResumeTiming();
    }
    state.counters["bytes/step"] = bytesPerStep;
    state.SetItemsProcessed(state.iterations() * StepsMeasured);
    editor.history.clear();
    site->rocks.clear();
}

void clearRocksTimed(benchmark::State& state, MoundryWindow* site, int rockCount, bool timeUndo) {
    site->services.get<SiteEditor>().history.clear();
    useRocks(site, rockCount);
    site->services.get<SiteEditor>().clearRocks();
    for (auto _ : state) {
        if (!timeUndo) state.PauseTiming();
        site->services.get<SiteEditor>().undo();
        if (!timeUndo) state.ResumeTiming();
        if (timeUndo) state.PauseTiming();
        site->services.get<SiteEditor>().redo();
        if (timeUndo) state.ResumeTiming();
    }
    if (site->rocks.size() != 0) state.SkipWithError("the redo left rocks");
    site->services.get<SiteEditor>().history.clear();
}

// Where the world camera shows the excavator's body, in the view's event
// coordinates.
void excavatorOnScreen(MoundryWindow* site, int& x, int& y) {
    SiteDisplay* view = site->view;
    const Machine* excavator = site->machines[1];
    view->make_current();
    glViewport(0, 0, view->w(), view->h());
    view->camera.setProjection(true);
    const WindowPoint at = projectToWindow(excavator->parameters[0], 6, excavator->parameters[1]);
    x = int(at.x);
    y = view->h() - 1 - int(at.y);
}

void pick(benchmark::State& state, MoundryWindow* site, int rockCount, bool moved) {
    useStartSite(site, rockCount);
    int x = 0, y = 0;
    excavatorOnScreen(site, x, y);
    if (machineAt(*site, x, y) != site->machines[1]) {
        state.SkipWithError("the pick misses the excavator");
        return;
    }
    // The boom (parameter 4) between two angles, back where it started after
    // an even number of moves.
    std::vector<float>& excavator = site->machines[1]->parameters;
    const float boom = excavator[4];
    int moves = 0;
    const UntimedSetup move{[&] {
        if (moved) excavator[4] = boom + float(++moves % 2);
    }};
    timeAgainst(state, move, TimedDraw{[&] { benchmark::DoNotOptimize(machineAt(*site, x, y)); }},
                TimedDraw{[&] {
                    site->view->make_current();
                    site->view->draw();
                }},
                "vs_frame");
    excavator[4] = boom;
}

void registerCases(MoundryWindow* site) {
    const std::pair<const char*, StepKind> kinds[] = {
        {"slider", SliderStep}, {"addRock", AddRockStep}, {"home", HomeStep}};
    for (const auto& [name, kind] : kinds)
        benchmark::RegisterBenchmark((std::string("HistoryStep/") + name).c_str(), historyStep,
                                     site, kind)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UndoClearRocks/rocks:100000", clearRocksTimed, site, 100000, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RedoClearRocks/rocks:100000", clearRocksTimed, site, 100000,
                                 false)
        ->Unit(benchmark::kMicrosecond);
    // A pick takes microseconds and its reference frame up to a third of a
    // second, so each case runs a fixed number of pairs rather than until
    // the picks add up to the minimum time.
    const std::pair<int, int> pickRuns[] = {{0, 2000}, {10000, 200}, {100000, 30}};
    for (bool moved : {false, true})
        for (const auto& [rocks, pairs] : pickRuns)
            benchmark::RegisterBenchmark(
                ((moved ? "Pick/moved/rocks:" : "Pick/rocks:") + std::to_string(rocks)).c_str(),
                pick, site, rocks, moved)
                ->Unit(benchmark::kMicrosecond)
                ->UseManualTime()
                ->Iterations(pairs);
}

}  // namespace

int main(int argc, char** argv) {
    return runSiteBenchmarks(argc, argv, "moundry_controls_bench", registerCases);
}
