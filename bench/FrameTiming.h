#ifndef MOUNDRY_BENCH_FRAMETIMING_H
#define MOUNDRY_BENCH_FRAMETIMING_H

#include <FL/gl.h>
#include <benchmark/benchmark.h>

#include <functional>

class SiteDisplay;

// Work done before each timed frame, outside the timed region (for instance
// drawing the state a machine is drawn under).
struct UntimedSetup {
    std::function<void()> run;
};

// The work each timed frame measures.
struct TimedDraw {
    std::function<void()> run;
};

// Nothing to do before a frame.
inline UntimedSetup noSetup() {
    return {[] {}};
}

// Times one `timedDraw` per iteration, each finished with glFinish so the
// rasterising counts, after a few untimed warm-up frames, and reports the
// heap allocations per timed frame as the "allocs/frame" counter.
// `untimedSetup` runs before every frame, warm-up ones included, with the
// clock paused. The two are distinct types so they cannot be passed in each
// other's place.
void timeFrames(benchmark::State& state, const UntimedSetup& untimedSetup,
                const TimedDraw& timedDraw);

// Times `measured` against `reference` with the two alternated frame by frame
// (measured then reference, then reference then measured, and so on), so a
// change in the machine's load reaches both alike and their ratio holds on a
// busy machine. `untimedSetup` runs before every draw of either, untimed. The
// case's time is the measured draw's; the counters give the reference's time
// a frame ("ref_us"), the measured draw's heap allocations a frame
// ("allocs/frame") and the ratio of the two times under `ratioName`, which
// starts with "vs_" so the report's summary takes it up. The ratio is the
// median of the pairs' own ratios, each taken from two frames drawn one
// after the other: a burst of load that falls on one frame of a pair moves
// that pair's ratio alone, where in the ratio of the sums it would move the
// whole case's. The same ratio of the process's CPU time (the GL driver's
// threads included) is given under `ratioName` with WorkSuffix: the work a
// draw costs, which holds where the machine's other loads make the clock's
// ratio wander, though on an idle machine it can differ from the clock's by
// what the driver does in parallel. The case must be registered with
// UseManualTime().
constexpr const char* WorkSuffix = "_work";
void timeAgainst(benchmark::State& state, const UntimedSetup& untimedSetup,
                 const TimedDraw& measured, const TimedDraw& reference, const char* ratioName);

// What `draw` issues, compiled once into a display list in the view's
// context; the caller deletes the list.
GLuint compileList(SiteDisplay* view, const std::function<void()>& draw);

// Heap allocations (every form of global operator new) since the program
// started; the benchmark programs count them with their own operator new.
unsigned long long heapAllocations();

#endif
