// Site files and pictures of the view, against the time of one frame of the
// same site in the same run.
//
// Cases:
//   Frame/rocks:N       the site view's whole draw pass with N rocks
//   SiteSave/rocks:N    the site taken from the window and saved to a file
//                       in the temporary folder (written, flushed to disk,
//                       renamed over the last one)
//   SiteOpen/rocks:N    that file read, checked and shown in the window
//   SiteOpen/keyframes:N
//                       a file of N keyframes, each with every machine's
//                       whole pose as a save writes it, read, checked (each
//                       parameter against its slider's range too) and shown
//   PictureWrite        the view drawn into a picture and saved as a PNG
//   RecoveryWrite/rocks:N
//                       the site taken from the window (what the window
//                       pays) and its recovery file written (what the
//                       recovery thread does), as one write after a change
//   Refused/KIND        a 64 MiB file the open refuses: `brackets`, 64 MiB of
//                       "[", and `empty-rocks`, a site whose rocks are empty
//                       objects; peak_MiB is how far the process's peak
//                       memory grew above the site's own while refusing it
//
// The goal for a site of 100,000 rocks: a save and an open each under half
// a frame. A recovery write of the largest site that saves (1,000,000 rocks)
// well inside its 2 s; a refused file at most a few times its own size.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "app/SiteSnapshot.h"
#include "bench/BenchSite.h"
#include "bench/FrameTiming.h"
#include "picture/ViewPicture.h"
#include "recovery/RecoveryFormat.h"
#include "recovery/RecoveryStore.h"
#include "site/SiteFile.h"
#include "site/SiteFileError.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string temporaryName(const char* stem) {
    return "/tmp/moundry-bench-" + std::to_string(::getpid()) + "-" + stem;
}

void framePass(benchmark::State& state, MoundryWindow* site, int rockCount) {
    useRocks(site, rockCount);
    timeFrames(state, noSetup(), TimedDraw{[&] {
                   site->view->make_current();
                   site->view->draw();
               }});
}

void siteSave(benchmark::State& state, MoundryWindow* site, int rockCount) {
    useRocks(site, rockCount);
    const std::string file = temporaryName("save.json");
    for (auto _ : state) saveSiteFile(file, site->site.state());
    std::remove(file.c_str());
}

void siteOpen(benchmark::State& state, MoundryWindow* site, int rockCount) {
    useRocks(site, rockCount);
    const std::string file = temporaryName("open.json");
    saveSiteFile(file, site->site.state());
    for (auto _ : state) site->services.get<SiteDocument>().open(file);
    std::remove(file.c_str());
}

void keyframesOpen(benchmark::State& state, MoundryWindow* site, int count) {
    useRocks(site, 0);
    SiteState keyed = site->site.state();
    for (int i = 0; i < count; ++i) keyed.keyframes.push_back({double(i), keyed.machines});
    const std::string file = temporaryName("keyframes.json");
    saveSiteFile(file, keyed);
    for (auto _ : state) site->services.get<SiteDocument>().open(file);
    std::remove(file.c_str());
    keyed.keyframes.clear();
    restoreSite(*site, keyed);
}

void pictureWrite(benchmark::State& state, MoundryWindow* site) {
    useRocks(site, 0);
    const std::string file = temporaryName("view.png");
    for (auto _ : state) ViewPicture::take(*site).save(file);
    std::remove(file.c_str());
}

void recoveryWrite(benchmark::State& state, MoundryWindow* site, int rockCount) {
    // Beyond the 100,000 rocks useRocks holds, the same rocks again.
    useRocks(site, std::min(rockCount, 100000));
    const std::vector<Rock> some = site->rocks;
    while (int(site->rocks.size()) < rockCount)
        site->rocks.push_back(some[site->rocks.size() % some.size()]);
    const std::string folder = temporaryName("recovery");
    RecoveryStore store(folder);
    if (!store.open()) {
        state.SkipWithError(store.problem.c_str());
        return;
    }
    double captureSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RecoveredSite kept{"", "2026-12-25T12:00:00", site->site.state()};
        captureSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        store.write(RecoveryFormat::write(kept));
    }
    state.counters["capture_ms"] =
        benchmark::Counter(captureSeconds * 1000, benchmark::Counter::kAvgIterations);
    store.close(false);
    std::filesystem::remove_all(folder);
    site->rocks.clear();
}

long peakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void refused(benchmark::State& state, MoundryWindow* site, const std::string& kind) {
    useRocks(site, 0);
    const std::string file = temporaryName(("refused-" + kind + ".json").c_str());
    {
        // One byte under the 64 MiB a file may hold.
        constexpr std::size_t Size = 64u * 1024 * 1024 - 1;
        std::ofstream out(file, std::ios::binary);
        std::string text;
        if (kind == "brackets") {
            text.assign(Size, '[');
        } else {
            text = "{\"format\":\"moundry-site\",\"version\":1,\"rocks\":[";
            while (text.size() + 4 < Size) text += "{},";
            text += "{}]}";
        }
        out << text;
    }
    const SiteState start = site->site.state();
    const long before = peakKilobytes();
    for (auto _ : state) {
        try {
            loadSiteFile(file, start);
            state.SkipWithError("the file was not refused");
        } catch (const SiteFileError&) {
        }
    }
    state.counters["peak_MiB"] = double(peakKilobytes() - before) / 1024;
    std::remove(file.c_str());
}

void registerCases(MoundryWindow* site) {
    // First, so that the process's peak memory is the site's own before
    // them.
    for (const char* kind : {"brackets", "empty-rocks"})
        benchmark::RegisterBenchmark((std::string("Refused/") + kind).c_str(), refused, site,
                                     std::string(kind))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    for (int rocks : {100000, 1000000})
        benchmark::RegisterBenchmark(("RecoveryWrite/rocks:" + std::to_string(rocks)).c_str(),
                                     recoveryWrite, site, rocks)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    for (int rocks : {1000, 100000}) {
        const std::string suffix = "/rocks:" + std::to_string(rocks);
        benchmark::RegisterBenchmark(("Frame" + suffix).c_str(), framePass, site, rocks)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("SiteSave" + suffix).c_str(), siteSave, site, rocks)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("SiteOpen" + suffix).c_str(), siteOpen, site, rocks)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("SiteOpen/keyframes:100000", keyframesOpen, site, 100000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("PictureWrite", pictureWrite, site)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    return runSiteBenchmarks(argc, argv, "moundry_site_file_bench", registerCases);
}
