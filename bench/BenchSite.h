#ifndef MOUNDRY_BENCH_BENCHSITE_H
#define MOUNDRY_BENCH_BENCHSITE_H

#include "scene/Rock.h"

#include <functional>
#include <vector>

class Machine;
class MoundryWindow;

// The site every benchmark program measures: the real main window with the
// registered machines, shown on the X display, and what the cases share.

// Shows the main window with the site's machines and lets the toolkit draw
// the view once, so its GL context exists and is sized as laid out. Returns
// null when the view got no context. The window lives until the process ends.
MoundryWindow* showSite();

// Puts the first `count` (at most 100,000) of a fixed sequence of rocks on
// the site: spread over the floor and resting on it, the same on every run
// so runs compare.
void useRocks(MoundryWindow* site, int count);

// Puts the site the window started with back (every machine's pose, the
// world camera, nothing chosen) with the first `count` rocks of useRocks',
// so that a case measures the same site whichever case ran before it (the
// example cycle's cases open the example's site, the history's move the
// crane).
void useStartSite(MoundryWindow* site, int count);

// Runs the benchmark program: reads the benchmark options, shows the site,
// records the GL renderer and the view's size in the report's context, lets
// `registerCases` register the program's cases, runs them and prints each
// case against its ceiling (see RatioReporter). `program` names the
// program in its error messages. Returns the exit status.
int runSiteBenchmarks(int argc, char** argv, const char* program,
                      const std::function<void(MoundryWindow* site)>& registerCases);

// For its lifetime, the site without rocks and machines, whose draw pass sets
// the state every machine draws under: cleared buffers, lights, world camera,
// stencil marking, the floor in the depth buffer. Gives the site its machines
// and rocks back when it ends.
class EmptySite {
public:
    explicit EmptySite(MoundryWindow* site);
    ~EmptySite();
    EmptySite(const EmptySite&) = delete;
    EmptySite& operator=(const EmptySite&) = delete;

    // Draws the empty site's pass and waits for GL to finish it.
    void draw() const;

private:
    MoundryWindow* site;
    std::vector<Machine*> machines;
    std::vector<Rock> rocks;
};

#endif
