// The clearance between the machines: its cost in one pose and over a
// keyframed cycle.
//
// Cases:
//   Clearance/start        every pair of the start site's machines, the
//                          parts' poses read and the distances worked out
//   Clearance/dig-and-dump the same, each iteration at the next of the
//                          example cycle's sampled times (every 1/100 s)
//   Frame/still            the site view's whole draw pass with every
//                          machine's clearance shown (Shift+C), alternated
//                          frame by frame with the same pass with none shown
//                          ("ref_us"); "vs_hidden" is the ratio of the two
//   Frame/moving           the same with the excavator turning a little every
//                          frame, as in playback, so its three pairs are
//                          measured again each time
//   Check/dig-and-dump     the program's moundry --check of the example cycle
//                          with no display, start to exit

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "bench/BenchSite.h"
#include "bench/FrameTiming.h"
#include "clearance/ClearanceView.h"
#include "geometry/MachineClearance.h"
#include "geometry/SiteShapes.h"
#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"
#include "site/SiteDocument.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const Example = MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json";

// Every pair's clearance, the parts' poses read first.
double siteClearance(SiteShapes& shapes, const std::vector<Machine*>& machines) {
    const std::vector<PosedMachine> posed = shapes.pose(machines);
    double least = 1e300;
    for (std::size_t i = 0; i < posed.size(); ++i)
        for (std::size_t j = i + 1; j < posed.size(); ++j)
            least = std::min(least, clearanceBetween(posed[i], posed[j]).distance);
    return least;
}

void startSite(benchmark::State& state, MoundryWindow* site) {
    site->services.get<SiteDocument>().open(MOUNDRY_EXAMPLES_DIR "/start.moundry.json");
    site->view->make_current();
    SiteShapes shapes;
    siteClearance(shapes, site->machines);  // the shapes read once, untimed
    for (auto _ : state) benchmark::DoNotOptimize(siteClearance(shapes, site->machines));
}

void cycle(benchmark::State& state, MoundryWindow* site) {
    site->services.get<SiteDocument>().open(Example);
    site->view->make_current();
    KeyframeTrack& track = site->services.get<KeyframeTrack>();
    SiteShapes shapes;
    siteClearance(shapes, site->machines);
    double seconds = track.startSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        track.pose(seconds, site->machines);
        state.ResumeTiming();
        benchmark::DoNotOptimize(siteClearance(shapes, site->machines));
        seconds += 0.01;
        if (seconds > track.endSeconds()) seconds = track.startSeconds();
    }
    site->services.get<SiteDocument>().open(MOUNDRY_EXAMPLES_DIR "/start.moundry.json");
}

void frame(benchmark::State& state, MoundryWindow* site, bool moving) {
    site->services.get<SiteDocument>().open(MOUNDRY_EXAMPLES_DIR "/start.moundry.json");
    Machine* excavator = site->machines[1];
    float& spin = excavator->parameters[3];
    auto drawWith = [site, moving, &spin](bool shown) {
        return TimedDraw{[site, shown, moving, &spin] {
            if (moving) spin = spin < 90 ? spin + 0.5f : -90;
            site->services.get<ClearanceView>().shown =
                shown ? ClearanceView::EveryMachine : ClearanceView::Hidden;
            site->view->make_current();
            site->view->draw();
        }};
    };
    timeAgainst(state, noSetup(), drawWith(true), drawWith(false), "vs_hidden");
    site->services.get<ClearanceView>().shown = ClearanceView::Hidden;
    site->services.get<SiteDocument>().open(MOUNDRY_EXAMPLES_DIR "/start.moundry.json");
}

// The program itself, as a script runs it, with no display.
void check(benchmark::State& state) {
    const std::string command = std::string("env -u DISPLAY '") + MOUNDRY_PROGRAM + "' --check '" +
                                Example + "' >/dev/null";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
            state.SkipWithError("moundry --check failed");
            break;
        }
    }
}

void registerCases(MoundryWindow* site) {
    benchmark::RegisterBenchmark("Clearance/start", startSite, site)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Clearance/dig-and-dump", cycle, site)
        ->Unit(benchmark::kMicrosecond);
    for (bool moving : {false, true})
        benchmark::RegisterBenchmark(moving ? "Frame/moving" : "Frame/still", frame, site, moving)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime();
    benchmark::RegisterBenchmark("Check/dig-and-dump", check)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
}

}  // namespace

int main(int argc, char** argv) {
    return runSiteBenchmarks(argc, argv, "moundry_clearance_bench", registerCases);
}
