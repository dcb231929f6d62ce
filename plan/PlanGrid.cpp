#include "plan/PlanGrid.h"

#include <algorithm>
#include <cmath>

double PlanGrid::step(double across) {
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

std::vector<double> PlanGrid::lines(double low, double high, double step) {
    std::vector<double> at;
    if (!(step > 0)) return at;
    for (double k = std::ceil(low / step); k * step <= high; ++k) at.push_back(k * step);
    return at;
}

double PlanGrid::roundBelow(double length) {
    if (!(length > 0) || !std::isfinite(length)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(length)));
    for (const double round : {5.0, 2.0, 1.0})
        if (round * power <= length * (1 + 1e-12)) return round * power;
    return power / 2;
}

int PlanGrid::decimals(double step) {
    return std::max(0, int(std::ceil(-std::log10(step) - 1e-9)));
}
