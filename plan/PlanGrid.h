#ifndef MOUNDRY_PLAN_PLANGRID_H
#define MOUNDRY_PLAN_PLANGRID_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// The plan's grid along one axis of the view: lines at whole multiples of a
// round step (1, 2 or 5 times a power of ten, in the site's unit), the step
// chosen so that 4 to 12 lines cross the view. Inline, as the drawing module
// labels the sheets' grid by it too.
struct PlanGrid {
    // The most lines the step lets cross a view `across` long (in the
    // site's unit); the least is 4.
    static constexpr int MostLines = 12;

    // The smallest round step at which no more than MostLines lines cross.
    static double step(double across) {
        if (!(across > 0) || !std::isfinite(across)) return 1;
        // A line falls every step, so floor(across / step) or one more cross:
        // across / step at most MostLines - 1 keeps it to MostLines, and round
        // steps at most 2.5 apart keep it at 4 or more.
        const double least = across / (MostLines - 1);
        double power = std::pow(10.0, std::floor(std::log10(least)));
        for (;;) {
            for (const double round : {1.0, 2.0, 5.0})
                if (round * power >= least * (1 - 1e-12)) return round * power;
            power *= 10;
        }
    }
    // The coordinates of the lines from `low` to `high`, at that step.
    static std::vector<double> lines(double low, double high, double step) {
        std::vector<double> at;
        if (!(step > 0)) return at;
        for (double k = std::ceil(low / step); k * step <= high; ++k) at.push_back(k * step);
        return at;
    }
    // The longest round length no longer than `length`.
    static double roundBelow(double length) {
        if (!(length > 0) || !std::isfinite(length)) return 1;
        const double power = std::pow(10.0, std::floor(std::log10(length)));
        for (const double round : {5.0, 2.0, 1.0})
            if (round * power <= length * (1 + 1e-12)) return round * power;
        return power / 2;
    }
    // How many decimals a label of a line at that step needs.
    static int decimals(double step) {
        return std::max(0, int(std::ceil(-std::log10(step) - 1e-9)));
    }
    // A line's label: its coordinate with those decimals (never "-0").
    static std::string label(double value, int decimals) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, value == 0 ? 0.0 : value);
        return text;
    }
};

#endif
