// The plan drawings: the site's plan worked out (footprints and zones from
// the machines' drawing) and written as DXF, SVG and PDF, with the files'
// sizes.
//
// Cases: Drawing/FORM/start (the start site) and Drawing/FORM/rocks:10000
// (the start site with 10,000 rocks, each a small square), FORM being dxf,
// svg or pdf. Each reports file_KiB, the file's size. Drawn offscreen: no
// display.

#include "app/SiteRoster.h"
#include "drawing/DrawingLibrary.h"
#include "drawing/PlanDrawing.h"
#include "geometry/SiteShapes.h"
#include "machines/Machine.h"
#include "picture/OffscreenContext.h"
#include "scene/Rock.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void writeDrawing(benchmark::State& state, int form, int rocks) {
    OffscreenContext::shared().makeCurrent(1, 1);
    std::vector<std::unique_ptr<Machine>> owned = createSiteMachines();
    std::vector<Machine*> machines;
    for (auto& machine : owned) machines.push_back(machine.get());
    std::vector<Rock> placed;
    for (int i = 0; i < rocks; ++i)
        placed.emplace_back(float(i % 100) * 2 - 99, 1, float(i / 100) * 2 - 99);
    SiteShapes shapes;
    const std::vector<PosedMachine> posed = shapes.pose(machines);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const PlanDrawing drawing =
            PlanDrawing::of(machines, posed, placed, PlanSettings(), "bench", "2027-01-01");
        const DrawingLibrary& library = drawingLibrary();
        const std::string file = form == 0   ? library.dxf(drawing)
                                 : form == 1 ? library.sheet(drawing, DrawingLibrary::Svg)
                                             : library.sheet(drawing, DrawingLibrary::Pdf);
        bytes = file.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file_KiB"] = double(bytes) / 1024;
}

}  // namespace

BENCHMARK_CAPTURE(writeDrawing, dxf, 0, 0)
    ->Name("Drawing/dxf/start")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeDrawing, svg, 1, 0)
    ->Name("Drawing/svg/start")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeDrawing, pdf, 2, 0)
    ->Name("Drawing/pdf/start")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeDrawing, dxfRocks, 0, 10000)
    ->Name("Drawing/dxf/rocks:10000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeDrawing, svgRocks, 1, 10000)
    ->Name("Drawing/svg/rocks:10000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeDrawing, pdfRocks, 2, 10000)
    ->Name("Drawing/pdf/rocks:10000")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
