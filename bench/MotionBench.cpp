// The costs of the joint frames, the reach envelopes and the keyframed
// motion, each against the site's plain frame in the same run.
//
// Cases:
//   Overlays/rocks:N      the site view's whole draw pass with every machine's
//                         joint frames and reach envelope shown (Shift+J,
//                         Shift+E), alternated frame by frame with the same
//                         pass with nothing shown ("ref_us"); "vs_hidden" is
//                         the ratio of the two
//   Overlays/jointFrames/rocks:0, Overlays/envelopes/rocks:0
//                         the same with only the one overlay shown
//   Chain/moving          the site view's whole draw pass with the excavator's
//                         transform chain shown (X), its boom moving a little
//                         every frame, alternated frame by frame with the same
//                         moving pass with the chain hidden ("ref_us",
//                         "vs_hidden")
//   Envelope/NAME         one machine's reach envelope worked out from scratch
//   Playback/dig-and-dump one frame of the example cycle's playback on the full
//                         site, from the timeout's step to the finished
//                         draw of the view and the sliders; "missed" counts
//                         the frames over the 16.7 ms of a 60 Hz display,
//                         "step_ms" is the step's own mean share (the
//                         machines posed, the sliders set), before any draw
//   Timeline/scrub        one scrub step of the example cycle: the time on by
//                         a frame, every machine posed there, the sliders set
//   Timeline/frame        the whole draw pass with the timeline and the
//                         excavator's plot shown, alternated with the pass
//                         with both hidden ("ref_us", "vs_hidden")
//   Timeline/frame-smooth the same with every segment of the cycle smooth,
//                         whose curves the plot draws from many more points
//
// Every timed frame ends in glFinish(), so the rasterising counts.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "bench/BenchSite.h"
#include "bench/FrameTiming.h"
#include "machines/Machine.h"
#include "overlays/ChainPanel.h"
#include "overlays/ReachEnvelope.h"
#include "scene/Keyframe.h"
#include "site/SiteDocument.h"
#include "timeline/Timeline.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace {

constexpr double FrameBudgetSeconds = 1.0 / 60;

// The example cycle open and its excavator chosen (the machine it moves,
// whose sliders follow and whose parameters the plot draws).
void openCycle(MoundryWindow* site) {
    site->services.get<SiteDocument>().open(MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json");
    site->machineList->select(2);
    site->selectMachine(site->machines[1]);
}

// Which overlays a case shows.
enum OverlaysShown { JointFramesOnly, EnvelopesOnly, BothOverlays };

// Shows or hides every machine's joint frames and reach envelope (or only
// one of the two).
void showOverlays(MoundryWindow* site, bool shown, OverlaysShown which = BothOverlays) {
    const SiteOverlays::Scope scope = shown ? SiteOverlays::EveryMachine : SiteOverlays::Hidden;
    const bool frames = which != EnvelopesOnly, envelopes = which != JointFramesOnly;
    site->services.get<SiteOverlays>().jointFramesShown = frames ? scope : SiteOverlays::Hidden;
    site->services.get<SiteOverlays>().envelopesShown = envelopes ? scope : SiteOverlays::Hidden;
    for (Machine* machine : site->machines) machine->drawing.recordJoints = shown && frames;
}

void overlaysPass(benchmark::State& state, MoundryWindow* site, int rockCount,
                  OverlaysShown which) {
    useStartSite(site, rockCount);
    for (Machine* machine : site->machines)
        site->services.get<SiteOverlays>().envelopeOf(*machine);  // worked out once, not per frame
    auto drawWith = [site, which](bool shown) {
        return TimedDraw{[site, shown, which] {
            showOverlays(site, shown, which);
            site->view->make_current();
            site->view->draw();
        }};
    };
    timeAgainst(state, noSetup(), drawWith(true), drawWith(false), "vs_hidden");
    showOverlays(site, false);
}

// The chain panel shown against hidden while the excavator's boom moves, as
// under a slider's drag.
void chainPass(benchmark::State& state, MoundryWindow* site) {
    useStartSite(site, 0);
    Machine* excavator = site->machines[1];
    site->chooseMachine(excavator);
    ChainPanel& panel = site->services.get<ChainPanel>();
    float& arm = excavator->parameters[4];
    auto drawWith = [site, &panel, &arm](bool shown) {
        return TimedDraw{[site, &panel, &arm, shown] {
            arm = arm < 80 ? arm + 0.5f : 0;
            if (panel.visible != shown) panel.toggle();
            site->view->make_current();
            site->view->draw();
        }};
    };
    timeAgainst(state, noSetup(), drawWith(true), drawWith(false), "vs_hidden");
    if (panel.visible) panel.toggle();
}

void envelope(benchmark::State& state, Machine* machine) {
    for (auto _ : state) benchmark::DoNotOptimize(ReachEnvelope::of(*machine));
}

// The example cycle's frames one after the other, the player's clock moving
// on by one display frame each time, so every part of the cycle is timed.
void playback(benchmark::State& state, MoundryWindow* site) {
    openCycle(site);
    double now = 0;
    site->services.get<KeyframePlayer>().clock = [&now] { return now; };
    site->services.get<KeyframePlayer>().playOrPause(true);
    Fl::flush();

    long missed = 0, frames = 0;
    double worst = 0, stepping = 0;
    for (auto _ : state) {
        now += FrameBudgetSeconds;
        const auto start = std::chrono::steady_clock::now();
        site->services.get<KeyframePlayer>().step();
        stepping += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Fl::flush();
        site->view->make_current();
        glFinish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        ++frames;
        if (seconds > FrameBudgetSeconds) ++missed;
        worst = std::max(worst, seconds);
    }
    site->services.get<KeyframePlayer>().rewind();
    state.counters["missed"] = double(missed);
    state.counters["frames"] = double(frames);
    state.counters["worst_ms"] = worst * 1000;
    state.counters["step_ms"] = stepping * 1000 / double(std::max(frames, 1L));
}

void scrub(benchmark::State& state, MoundryWindow* site) {
    openCycle(site);
    Timeline& timeline = site->services.get<Timeline>();
    const double start = site->services.get<KeyframeTrack>().startSeconds(),
                 end = site->services.get<KeyframeTrack>().endSeconds();
    double seconds = start;
    for (auto _ : state) {
        seconds += Timeline::StepSeconds;
        if (seconds > end) seconds = start;
        timeline.scrubTo(seconds);
    }
    timeline.endScrub();
}

// Every segment of the open cycle linear, or every one smooth.
void easeEverySegment(MoundryWindow* site, Easing ease) {
    for (Keyframe& keyframe : site->services.get<KeyframeTrack>().keyframes) keyframe.ease = ease;
}

void timelineFrame(benchmark::State& state, MoundryWindow* site, Easing ease) {
    openCycle(site);
    easeEverySegment(site, ease);
    site->services.get<Timeline>().scrubTo(site->services.get<KeyframeTrack>().endSeconds() / 3);
    site->services.get<Timeline>().endScrub();
    auto drawWith = [site](bool shown) {
        return TimedDraw{[site, shown] {
            site->services.get<Timeline>().shown = shown;
            site->services.get<Timeline>().plotShown = shown;
            site->view->make_current();
            site->view->draw();
        }};
    };
    timeAgainst(state, noSetup(), drawWith(true), drawWith(false), "vs_hidden");
    site->services.get<Timeline>().shown = site->services.get<Timeline>().plotShown = false;
    easeEverySegment(site, Easing::Linear);
}

void registerCases(MoundryWindow* site) {
    for (int rocks : {0, 1000})
        benchmark::RegisterBenchmark(("Overlays/rocks:" + std::to_string(rocks)).c_str(),
                                     overlaysPass, site, rocks, BothOverlays)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime();
    const std::pair<const char*, OverlaysShown> alone[] = {{"jointFrames", JointFramesOnly},
                                                           {"envelopes", EnvelopesOnly}};
    for (const auto& [name, which] : alone)
        benchmark::RegisterBenchmark((std::string("Overlays/") + name + "/rocks:0").c_str(),
                                     overlaysPass, site, 0, which)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime();
    benchmark::RegisterBenchmark("Chain/moving", chainPass, site)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
    for (Machine* machine : site->machines)
        benchmark::RegisterBenchmark(("Envelope/" + machine->name).c_str(), envelope, machine)
            ->Unit(benchmark::kMillisecond);
    // Ten seconds of the cycle at 60 frames a second.
    benchmark::RegisterBenchmark("Playback/dig-and-dump", playback, site)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->Iterations(600);
    benchmark::RegisterBenchmark("Timeline/scrub", scrub, site)->Unit(benchmark::kMicrosecond);
    for (const auto& [name, ease] : {std::pair{"Timeline/frame", Easing::Linear},
                                     std::pair{"Timeline/frame-smooth", Easing::Smooth}})
        benchmark::RegisterBenchmark(name, timelineFrame, site, ease)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime();
}

}  // namespace

int main(int argc, char** argv) {
    return runSiteBenchmarks(argc, argv, "moundry_motion_bench", registerCases);
}
