// The time to work out each machine's zones (tail swing, reach, their arcs
// or swept footprint) the first time they are shown: from the machine's
// captured shape, as the zones find it when the pick or the clearance read
// it before, and with the shape's capture included, as on a site where
// nothing read it yet. Offscreen GL, no window.
#include "geometry/MachineShape.h"
#include "geometry/MachineZones.h"
#include "machines/tracked/Bulldozer.h"
#include "machines/tracked/Excavator.h"
#include "machines/wheeled/DumpTruck.h"
#include "machines/wheeled/TruckCrane.h"
#include "picture/OffscreenContext.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<Machine> machineNumbered(int index) {
    switch (index) {
    case 0: return std::make_unique<Bulldozer>("Bulldozer", 10, -70, 30, 20);
    case 1: return std::make_unique<Excavator>("Excavator", 70, 10, 200, 40, 45, 100, 50);
    case 2: return std::make_unique<DumpTruck>("DumpTruck", -70, 0, 270, 30);
    default: return std::make_unique<TruckCrane>("TruckCrane", 0, 70, 120, 60, 20, 1.5f, 2.5f, 4);
    }
}

void ZonesFromShape(benchmark::State& state) {
    OffscreenContext::shared().makeCurrent(1, 1);
    const std::unique_ptr<Machine> machine = machineNumbered(int(state.range(0)));
    const MachineShape shape = MachineShape::capture(*machine);
    state.SetLabel(machine->name);
    for (auto _ : state) benchmark::DoNotOptimize(MachineZones::of(*machine, shape).reach);
}

void ZonesWithCapture(benchmark::State& state) {
    OffscreenContext::shared().makeCurrent(1, 1);
    const std::unique_ptr<Machine> machine = machineNumbered(int(state.range(0)));
    state.SetLabel(machine->name);
    for (auto _ : state) {
        const MachineShape shape = MachineShape::capture(*machine);
        benchmark::DoNotOptimize(MachineZones::of(*machine, shape).reach);
    }
}

BENCHMARK(ZonesFromShape)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(ZonesWithCapture)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
