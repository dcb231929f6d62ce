/*
 * Replaces the global allocation operators with counting ones and times draws for the benchmark
 * cases. The operator new forms go through two helpers that raise one shared atomic count, and the
 * timing functions read it before and after the work to get allocations per frame. timeFrames lets
 * the benchmark library's clock run round each draw, while timeAgainst times pairs itself through
 * timedOnce and hands the library the measured draw's wall time. Both call glFinish, so the setup
 * or draw callbacks must have made a GL context current by then.
 */
#include "bench/FrameTiming.h"

#include "app/SiteDisplay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Counting allocator: every form of global operator new counts one allocation.
// Linked into every benchmark program, it replaces the standard library's.

namespace {

// Shared by all threads. Its constant initialisation means allocations made by other files' static
// constructors are counted too.
std::atomic<unsigned long long> allocationCount{0};

void* countedAllocation(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through it.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// For size 100 and alignment 64, (100 + 63) / 64 * 64 gives 128. Size 0 would round to 0, so it
// takes one whole alignment instead.
void* countedAlignedAllocation(std::size_t size, std::align_val_t alignment) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = std::size_t(alignment);
    // aligned_alloc wants the size to be a whole number of alignments.
    const std::size_t rounded = size == 0 ? a : (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return countedAlignedAllocation(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return countedAlignedAllocation(size, a);
}

// The nothrow forms must report failure as null: a bad_alloc leaving a noexcept function would end
// the program. The failed attempt has still been counted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return countedAlignedAllocation(size, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return countedAlignedAllocation(size, a);
    } catch (...) {
        return nullptr;
    }
}

// Every delete form ends in free, which takes blocks from both malloc and aligned_alloc, so the
// size and alignment arguments can be ignored. A change of allocator in the helpers must be
// matched here.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

// The total covers all threads, so callers take the difference of two readings.
unsigned long long heapAllocations() {
    return allocationCount.load();
}

// ---------------------------------------------------------------------------
// Timing

namespace {

// Untimed frames first, so the GL driver has built whatever it builds on
// first use of this state before anything is counted.
constexpr int WarmUpFrames = 3;

}  // namespace

void timeFrames(benchmark::State& state, const UntimedSetup& untimedSetup,
                const TimedDraw& timedDraw) {
    for (int i = 0; i < WarmUpFrames; ++i) {
        untimedSetup.run();
        timedDraw.run();
        // Finishes the warm-up's queued work, so that none of it runs into the first timed frame.
        glFinish();
    }
    // Read after the warm-up, which keeps first-use allocations out of the average.
    const unsigned long long before = heapAllocations();
    for (auto _ : state) {
        state.PauseTiming();
        untimedSetup.run();
        state.ResumeTiming();
        timedDraw.run();
        glFinish();
    }
    const unsigned long long allocations = heapAllocations() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
}

namespace {

// The CPU time every thread of the process has used, in seconds: the
// program's and the GL driver's rasterising threads alike.
double processSeconds() {
    // Summed over threads, this can outrun the wall clock: two threads busy for 10 ms add 20 ms.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// What one draw took.
struct DrawTime {
    double wall = 0;  // seconds on the clock
    double cpu = 0;   // seconds of the process's CPU time
};

// One draw finished with glFinish; `allocations` gains the heap allocations
// it made.
DrawTime timedOnce(const TimedDraw& draw, unsigned long long& allocations) {
    const unsigned long long before = heapAllocations();
    // The CPU readings sit outside the wall-clock ones, so their own cost stays out of the wall
    // time.
    const double cpuStart = processSeconds();
    const auto start = std::chrono::steady_clock::now();
    draw.run();
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    const double cpuEnd = processSeconds();
    allocations += heapAllocations() - before;
    return {std::chrono::duration<double>(end - start).count(), cpuEnd - cpuStart};
}

// The middle value (the mean of the two middle ones for an even count), or 0
// for none.
double medianOf(std::vector<double> values) {
    // Taken by value because sorting reorders it; the caller's vector keeps its order. For 1, 2,
    // 4, 10 the result is (2 + 4) / 2 = 3.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

void timeAgainst(benchmark::State& state, const UntimedSetup& untimedSetup,
                 const TimedDraw& measured, const TimedDraw& reference, const char* ratioName) {
    // Takes the counts of the warm-up and reference draws, which are not reported.
    unsigned long long ignored = 0;
    for (int i = 0; i < WarmUpFrames; ++i) {
        untimedSetup.run();
        timedOnce(measured, ignored);
        untimedSetup.run();
        timedOnce(reference, ignored);
    }
    double measuredSeconds = 0, referenceSeconds = 0;
    unsigned long long allocations = 0;
    bool measuredFirst = true;
    std::vector<double> pairRatios, pairWorkRatios;
    for (auto _ : state) {
        DrawTime measuredFrame, referenceFrame;
        for (int half = 0; half < 2; ++half) {
            untimedSetup.run();
            // With measuredFirst true, half 0 draws measured and half 1 reference; with it false,
            // the comparison swaps them.
            if ((half == 0) == measuredFirst)
                measuredFrame = timedOnce(measured, allocations);
            else
                referenceFrame = timedOnce(reference, ignored);
        }
        measuredFirst = !measuredFirst;
        measuredSeconds += measuredFrame.wall;
        referenceSeconds += referenceFrame.wall;
        // A zero reference time would make the ratio infinite or NaN, so that pair is left out.
        // The two vectors may therefore differ in length.
        if (referenceFrame.wall > 0) pairRatios.push_back(measuredFrame.wall / referenceFrame.wall);
        if (referenceFrame.cpu > 0)
            pairWorkRatios.push_back(measuredFrame.cpu / referenceFrame.cpu);
        state.SetIterationTime(measuredFrame.wall);
    }
    const double frames = double(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(double(allocations) / frames);
    // This is a mean, whereas the ratios below are medians, so the case's time divided by ref_us
    // need not equal the reported ratio.
    state.counters["ref_us"] = benchmark::Counter(referenceSeconds / frames * 1e6);
    state.counters[ratioName] = benchmark::Counter(medianOf(pairRatios));
    state.counters[std::string(ratioName) + WorkSuffix] =
        benchmark::Counter(medianOf(pairWorkRatios));
}

GLuint compileList(SiteDisplay* view, const std::function<void()>& draw) {
    // List names belong to a context, so the view's must be current before glGenLists. GL_COMPILE
    // only records the commands; nothing is drawn until the list is called.
    view->make_current();
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
    return list;
}
