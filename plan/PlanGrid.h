#ifndef MOUNDRY_PLAN_PLANGRID_H
#define MOUNDRY_PLAN_PLANGRID_H

#include <vector>

// The plan's grid along one axis of the view: lines at whole multiples of a
// round step (1, 2 or 5 times a power of ten, in the site's unit), the step
// chosen so that 4 to 12 lines cross the view.
struct PlanGrid {
    // The most lines the step lets cross a view `across` long (in the
    // site's unit); the least is 4.
    static constexpr int MostLines = 12;

    // The smallest round step at which no more than MostLines lines cross.
    static double step(double across);
    // The coordinates of the lines from `low` to `high`, at that step.
    static std::vector<double> lines(double low, double high, double step);
    // The longest round length no longer than `length`.
    static double roundBelow(double length);
    // How many decimals a label of a line at that step needs.
    static int decimals(double step);
};

#endif
