// The 3D export: the site read from the view's drawing into a scene, and
// the scene written as a glTF file, with the file's size.
//
// Cases:
//   Export/start         the start site, as a .glb
//   Export/cycle         the dig-and-dump example with its keyframes
//                        sampled as an animation, as a .glb
//   Export/rocks:100000  the start site with 100,000 rocks, every rock a
//                        node of its own over one shared cube
// Each reports file_KiB, the file's size. Drawn offscreen: no display.

#include "app/SiteRoster.h"
#include "export/SceneCapture.h"
#include "export/SceneWriter.h"
#include "machines/Machine.h"
#include "motion/KeyframeTrack.h"
#include "picture/OffscreenContext.h"
#include "render/ViewProjection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A site as the command line reads it: its machines, rocks and keyframes.
struct ReadSite {
    std::vector<std::unique_ptr<Machine>> owned;
    std::vector<Machine*> machines;
    SiteState state;
    KeyframeTrack track;

    explicit ReadSite(const std::string& path) {
        if (path.empty()) {
            owned = createSiteMachines();
        } else if (!readCommandSite("moundry", path, owned, state, stderr)) {
            std::abort();
        }
        for (auto& machine : owned) machines.push_back(machine.get());
        track.keyframes = state.keyframes;
        if (!track.empty()) track.pose(track.startSeconds(), machines);
    }
};

ViewProjection benchView() {
    ViewProjection view{};
    const double f = 1 / std::tan(0.35), n = 0.1, far = 1000;
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -20, -300, 1};
    const double p[16] = {
        f, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + n) / (n - far), -1, 0, 0, 2 * far * n / (n - far), 0};
    std::copy(m, m + 16, view.modelview);
    std::copy(p, p + 16, view.projection);
    return view;
}

void exportSite(benchmark::State& state, const std::string& path, int rocks) {
    OffscreenContext::shared().makeCurrent(1, 1);
    ReadSite site(path);
    std::vector<Rock> placed = site.state.rocks;
    for (int i = 0; i < rocks; ++i)
        placed.emplace_back(float(i % 400) * 0.5f - 100, 1, float(i / 400) * 0.5f - 60);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const SceneModel model =
            SceneCapture::capture(placed, site.machines, benchView(), &site.track, "Moundry");
        bytes = sceneWriter().write(model, true).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_KiB"] = double(bytes) / 1024;
}

}  // namespace

BENCHMARK_CAPTURE(exportSite, start, std::string(), 0)
    ->Name("Export/start")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportSite, cycle, std::string(MOUNDRY_EXAMPLES_DIR "/dig-and-dump.moundry.json"),
                  0)
    ->Name("Export/cycle")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exportSite, rocks, std::string(), 100000)
    ->Name("Export/rocks:100000")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
