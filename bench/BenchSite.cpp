/*
 * Sets up the one real window that the benchmark cases share and runs them on it.
 * runSiteBenchmarks() shows the site, makes its GL context current, and only then registers and
 * runs the cases, which receive the window as their argument. The cases change that shared site,
 * so useStartSite() and EmptySite exist to put it back into a known state.
 */
#include "bench/BenchSite.h"

#include "app/MoundryWindow.h"
#include "app/SiteDisplay.h"
#include "app/SiteRoster.h"
#include "bench/RatioReporter.h"
#include "machines/Machine.h"

#include <FL/Fl.H>
#include <FL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include <unistd.h>

namespace {

constexpr int MostRocks = 100000;

// Rocks at spread-out points on the floor, resting on it (edge 2, centre at
// y = 1), always the same sequence.
std::vector<Rock> scatteredRocks(int count) {
    std::mt19937 random(20250101u);
    std::uniform_real_distribution<float> across(-95.0f, 95.0f);
    std::vector<Rock> rocks;
    rocks.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Two statements fix the order of the draws, x before z; as arguments of one call their
        // order would be unspecified and the sequence could differ between compilers.
        const float x = across(random);
        const float z = across(random);
        rocks.push_back(Rock(x, 1.0f, z));
    }
    return rocks;
}

std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "?";
}

}  // namespace

MoundryWindow* showSite() {
    MoundryWindow* site = new MoundryWindow(50, 50);
    addSiteMachines(site);
    site->show();
    // Runs the event loop until the view has been drawn, giving up after 400 waits of up to 0.05
    // s, about 20 seconds.
    for (int i = 0; i < 400 && !site->view->valid(); ++i) Fl::wait(0.05);
    if (!site->view->valid() || !site->view->context()) return nullptr;
    return site;
}

void useRocks(MoundryWindow* site, int count) {
    // Built on the first call and kept, so later calls only copy a prefix: a count of 10000 takes
    // the first 10,000 of the same rocks.
    static const std::vector<Rock> rocks = scatteredRocks(MostRocks);
    site->rocks.assign(rocks.begin(), rocks.begin() + std::min(count, MostRocks));
}

void useStartSite(MoundryWindow* site, int count) {
    site->restoreSite(site->services.get<SiteDocument>().startSite());
    useRocks(site, count);
}

int runSiteBenchmarks(int argc, char** argv, const char* program,
                      const std::function<void(MoundryWindow* site)>& registerCases) {
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the options it knows, so whatever is left over is an error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    MoundryWindow* site = showSite();
    if (!site) {
        std::fprintf(stderr, "%s: the site view got no GL context (is there an X display?)\n",
                     program);
        return 1;
    }
    // glGetString() needs a current context.
    site->view->make_current();
    benchmark::AddCustomContext("gl_renderer", glText(GL_RENDERER));
    benchmark::AddCustomContext("gl_version", glText(GL_VERSION));
    benchmark::AddCustomContext(
        "view", std::to_string(site->view->w()) + " x " + std::to_string(site->view->h()));
    benchmark::AddCustomContext("machines", std::to_string(site->machines.size()));

    registerCases(site);
    // Colour only on a terminal, so a log file reads clean.
    const bool colour = isatty(fileno(stdout)) != 0;
    RatioReporter reporter(colour ? benchmark::ConsoleReporter::OO_ColorTabular
                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}

// Copies both lists before clearing the site's. The machines are held by pointer, so clearing
// deletes none of them.
EmptySite::EmptySite(MoundryWindow* site)
    : site(site), machines(site->machines), rocks(site->rocks) {
    site->machines.clear();
    site->rocks.clear();
}

EmptySite::~EmptySite() {
    site->machines = machines;
    site->rocks = rocks;
}

void EmptySite::draw() const {
    site->view->make_current();
    site->view->draw();
    glFinish();
}
