// Frame times of the site view's draw pass in a real GLX window, against a
// ceiling: the same frame compiled once into a display list and replayed.
//
// Cases:
//   Frame/rocks:N          the whole pass (floor, N rocks, every machine) under
//                          the world camera's start pose, at the view's size
//   Machine/NAME           one registered machine's draw() alone, after the
//                          camera, lights and floor are set as the pass sets them
//   ...Ceiling/...         the same geometry replayed from a display list
//
// Every timed frame ends in glFinish(), so the rasterising counts. Heap
// allocations are counted by a global operator new and reported per frame:
// the pass is meant to allocate nothing.

#include "app/MoundryWindow.h"
#include "app/Rock.h"
#include "app/SiteDisplay.h"
#include "app/SiteRoster.h"
#include "machines/Machine.h"

#include <FL/Fl.H>
#include <FL/gl.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

// ---------------------------------------------------------------------------
// Counting allocator: every form of global operator new counts one allocation.

namespace {

std::atomic<unsigned long long> allocationCount{0};

void* countedAllocation(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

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

namespace {

// ---------------------------------------------------------------------------
// The site: the real main window with the registered machines, shown.

MoundryWindow* site = nullptr;

// Rocks at spread-out points on the floor, resting on it (edge 2, centre at
// y = 1), always the same sequence so runs compare.
std::vector<Rock> scatteredRocks(int count) {
    std::mt19937 random(20250101u);
    std::uniform_real_distribution<float> across(-95.0f, 95.0f);
    std::vector<Rock> rocks;
    rocks.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const float x = across(random);
        const float z = across(random);
        rocks.push_back(Rock(x, 1.0f, z));
    }
    return rocks;
}

const std::vector<Rock>& allRocks() {
    static const std::vector<Rock> rocks = scatteredRocks(100000);
    return rocks;
}

void useRocks(int count) {
    const std::vector<Rock>& rocks = allRocks();
    site->rocks.assign(rocks.begin(), rocks.begin() + count);
}

// A few untimed frames first, so the GL driver has built whatever it builds
// on first use of this state before anything is counted.
constexpr int WarmUpFrames = 3;

void reportAllocations(benchmark::State& state, unsigned long long before) {
    const unsigned long long allocations = allocationCount.load() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
}

// No untimed work before a frame.
struct Unprepared {
    void operator()() const {}
};

// Times one `draw` per iteration, each finished with glFinish so the
// rasterising counts, after WarmUpFrames untimed ones, and reports the heap
// allocations per frame. `prepare`, when given, runs untimed before each.
template <typename Draw, typename Prepare = Unprepared>
void timeFrames(benchmark::State& state, Draw draw, Prepare prepare = {}) {
    constexpr bool prepares = !std::is_same_v<Prepare, Unprepared>;
    for (int i = 0; i < WarmUpFrames; ++i) {
        prepare();
        draw();
        glFinish();
    }
    const unsigned long long before = allocationCount.load();
    for (auto _ : state) {
        if constexpr (prepares) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        draw();
        glFinish();
    }
    reportAllocations(state, before);
}

// What `draw` issues, compiled once into a display list in the view's context.
template <typename Draw>
GLuint compileList(Draw draw) {
    site->view->make_current();
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
    return list;
}

// The whole pass, as the toolkit runs it, without the buffer swap.
void framePass(benchmark::State& state, int rockCount) {
    SiteDisplay* view = site->view;
    useRocks(rockCount);
    timeFrames(state, [&] {
        view->make_current();
        view->draw();
    });
}

// The same frame, compiled once, replayed from the display list.
void frameCeiling(benchmark::State& state, int rockCount) {
    SiteDisplay* view = site->view;
    useRocks(rockCount);
    const GLuint list = compileList([&] { view->draw(); });
    timeFrames(state, [&] {
        view->make_current();
        glCallList(list);
    });
    glDeleteLists(list, 1);
}

// The pass with no rocks and no machines sets the state every machine draws
// under: cleared buffers, lights, world camera, stencil marking, the floor
// in the depth buffer. It runs untimed before each timed machine draw.
class EmptySite {
public:
    EmptySite() : machines(site->machines) {
        site->machines.clear();
        site->rocks.clear();
    }
    ~EmptySite() { site->machines = machines; }
    void prepare() const {
        site->view->make_current();
        site->view->draw();
        glFinish();
    }

private:
    std::vector<Machine*> machines;
};

void machineDraw(benchmark::State& state, Machine* machine) {
    EmptySite empty;
    timeFrames(
        state, [&] { empty.prepare(); }, [&] { machine->draw(); });
}

void machineCeiling(benchmark::State& state, Machine* machine) {
    EmptySite empty;
    const GLuint list = compileList([&] { machine->draw(); });
    timeFrames(
        state, [&] { empty.prepare(); }, [&] { glCallList(list); });
    glDeleteLists(list, 1);
}

// ---------------------------------------------------------------------------
// Reporting: each case's time over its ceiling's, as a counter on the case's
// line and in a table at the end.

constexpr const char* CeilingWord = "Ceiling";

// "FrameCeiling/rocks:10" -> "Frame/rocks:10"; other names are returned as given.
std::string withoutCeiling(const std::string& name) {
    const std::size_t slash = name.find('/');
    const std::size_t at = name.find(CeilingWord);
    if (at == std::string::npos || at > slash) return name;
    return name.substr(0, at) + name.substr(at + std::string(CeilingWord).size());
}

class CeilingReporter : public benchmark::ConsoleReporter {
public:
    explicit CeilingReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        std::vector<Run> runs = reports;
        for (Run& run : runs) {
            if (run.error_occurred) continue;
            // A ratio of spreads (stddev, cv) means nothing: those lines get
            // none, and only single runs, means and medians go in the table.
            if (!run.aggregate_name.empty() && run.aggregate_name != "mean" &&
                run.aggregate_name != "median") {
                run.counters["vs_ceiling"] = benchmark::Counter(std::nan(""));
                continue;
            }
            const std::string name = run.run_name.function_name;
            const std::string key = withoutCeiling(name) + " " + run.aggregate_name;
            const double perFrame = run.GetAdjustedRealTime();
            const double allocations =
                run.counters.count("allocs/frame") ? double(run.counters.at("allocs/frame")) : 0.0;
            Row& row = rows[key];
            if (row.name.empty()) {
                row.name = withoutCeiling(name) +
                           (run.aggregate_name.empty() ? "" : "_" + run.aggregate_name);
                order.push_back(key);
            }
            row.unit = benchmark::GetTimeUnitString(run.time_unit);
            if (name != withoutCeiling(name)) {
                row.ceiling = perFrame;
                row.ceilingAllocations = allocations;
                // The ceiling is 1 of itself; giving every line the same
                // counters keeps the console to one table header.
                run.counters["vs_ceiling"] = benchmark::Counter(1.0);
            } else {
                row.pass = perFrame;
                row.passAllocations = allocations;
                if (row.ceiling > 0)
                    run.counters["vs_ceiling"] = benchmark::Counter(perFrame / row.ceiling);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary() const {
        std::printf("\n%-28s %14s %14s %10s %12s\n", "case", "pass/frame", "ceiling/frame",
                    "pass/ceil", "allocs/frame");
        for (const std::string& key : order) {
            const Row& row = rows.at(key);
            char pass[32] = "-", ceiling[32] = "-", ratio[32] = "-";
            if (row.pass > 0)
                std::snprintf(pass, sizeof pass, "%.1f %s", row.pass, row.unit.c_str());
            if (row.ceiling > 0)
                std::snprintf(ceiling, sizeof ceiling, "%.1f %s", row.ceiling, row.unit.c_str());
            if (row.pass > 0 && row.ceiling > 0)
                std::snprintf(ratio, sizeof ratio, "%.2f", row.pass / row.ceiling);
            std::printf("%-28s %14s %14s %10s %12.2f\n", row.name.c_str(), pass, ceiling, ratio,
                        row.passAllocations);
        }
        std::fflush(stdout);
    }

private:
    struct Row {
        std::string name;
        std::string unit;
        double pass = 0;
        double ceiling = 0;
        double passAllocations = 0;
        double ceilingAllocations = 0;
    };
    std::map<std::string, Row> rows;
    std::vector<std::string> order;
};

// Shows the main window and lets the toolkit draw the view once, so the
// view's GL context exists and is sized as laid out.
bool showSite() {
    site = new MoundryWindow(50, 50);
    addSiteMachines(site);
    site->show();
    for (int i = 0; i < 400 && !site->view->valid(); ++i) Fl::wait(0.05);
    return site->view->valid() && site->view->context();
}

std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "?";
}

void registerCases() {
    for (int rocks : {0, 100, 1000, 10000, 100000}) {
        const std::string suffix = "/rocks:" + std::to_string(rocks);
        benchmark::RegisterBenchmark(("FrameCeiling" + suffix).c_str(), frameCeiling, rocks)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Frame" + suffix).c_str(), framePass, rocks)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    for (Machine* machine : site->machines) {
        const std::string suffix = "/" + machine->name;
        benchmark::RegisterBenchmark(("MachineCeiling" + suffix).c_str(), machineCeiling, machine)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Machine" + suffix).c_str(), machineDraw, machine)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    if (!showSite()) {
        std::fprintf(stderr,
                     "moundry_bench: the site view got no GL context (is there an X display?)\n");
        return 1;
    }
    site->view->make_current();
    benchmark::AddCustomContext("gl_renderer", glText(GL_RENDERER));
    benchmark::AddCustomContext("gl_version", glText(GL_VERSION));
    benchmark::AddCustomContext(
        "view", std::to_string(site->view->w()) + " x " + std::to_string(site->view->h()));
    benchmark::AddCustomContext("machines", std::to_string(site->machines.size()));
    if (site->machines.empty())
        std::fprintf(stderr,
                     "moundry_bench: no machines are registered; only the frame cases run\n");

    registerCases();
    // Colour only on a terminal, so a log file reads clean.
    const bool colour = isatty(fileno(stdout)) != 0;
    CeilingReporter reporter(colour ? benchmark::ConsoleReporter::OO_ColorTabular
                                    : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
