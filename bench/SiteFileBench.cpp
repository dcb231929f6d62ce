// Site files and pictures of the view, against the time of one frame of the
// same site in the same run.
//
// Cases:
//   Frame/rocks:N       the site view's whole draw pass with N rocks
//   SiteSave/rocks:N    the site taken from the window and saved to a file
//                       in the temporary folder (written, flushed to disk,
//                       renamed over the last one)
//   SiteOpen/rocks:N    that file read, checked and shown in the window
//   PictureWrite        the view drawn into a picture and saved as a PNG
//
// The goal for a site of 100,000 rocks: a save and an open each under half
// a frame.

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "app/SiteSnapshot.h"
#include "bench/BenchSite.h"
#include "bench/FrameTiming.h"
#include "picture/ViewPicture.h"
#include "site/SiteFile.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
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
    for (auto _ : state) saveSiteFile(file, captureSite(*site));
    std::remove(file.c_str());
}

void siteOpen(benchmark::State& state, MoundryWindow* site, int rockCount) {
    useRocks(site, rockCount);
    const std::string file = temporaryName("open.json");
    saveSiteFile(file, captureSite(*site));
    for (auto _ : state) site->siteFile.open(file);
    std::remove(file.c_str());
}

void pictureWrite(benchmark::State& state, MoundryWindow* site) {
    useRocks(site, 0);
    const std::string file = temporaryName("view.png");
    for (auto _ : state) ViewPicture::take(*site).save(file);
    std::remove(file.c_str());
}

void registerCases(MoundryWindow* site) {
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
    benchmark::RegisterBenchmark("PictureWrite", pictureWrite, site)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    return runSiteBenchmarks(argc, argv, "moundry_site_file_bench", registerCases);
}
