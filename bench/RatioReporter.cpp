/*
 * Gathers ratio counters from benchmark results as they are reported, then prints them as one
 * table. ReportRuns files each value under a case-and-counter key and still passes all runs to the
 * console reporter. printSummary reads what has gathered so far, so it belongs after the last run.
 */
#include "bench/RatioReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* RatioPrefix = "vs_";

// Needs at least one value. It sorts its own copy, so the caller's order stays; 1, 2, 4, 9 gives
// 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    for (const Run& run : reports) {
        if (run.error_occurred) continue;
        const std::string& aggregate = run.aggregate_name;
        if (!aggregate.empty() && aggregate != "median" && aggregate != "stddev") continue;
        for (const auto& [counterName, counter] : run.counters) {
            if (counterName.rfind(RatioPrefix, 0) != 0) continue;
            // function_name leaves out suffixes such as the iteration count, so a case's
            // repetitions and aggregates meet under one key.
            const std::string key = run.run_name.function_name + " " + counterName;
            // Must come before ratios[key], which creates the entry and would make the key look
            // already seen.
            if (!ratios.count(key)) order.push_back(key);
            Ratio& ratio = ratios[key];
            if (aggregate.empty()) {
                ratio.repetitions.push_back(counter.value);
            } else {
                ratio.hasAggregates = true;
                (aggregate == "median" ? ratio.medianAggregate : ratio.stddevAggregate) =
                    counter.value;
            }
        }
    }
    ConsoleReporter::ReportRuns(reports);
}

void RatioReporter::printSummary() const {
    if (order.empty()) return;
    std::printf("\n%-48s %8s %8s %12s\n", "case and ratio", "median", "spread", "repetitions");
    for (const std::string& key : order) {
        const Ratio& ratio = ratios.at(key);
        // Single repetitions take precedence when aggregates were reported too.
        if (!ratio.repetitions.empty()) {
            // The spread is the farthest any repetition lies from the median.
            const double middle = median(ratio.repetitions);
            double spread = 0;
            // Values 0.9, 1.0 and 1.3 give a spread of 0.3.
            for (double value : ratio.repetitions)
                spread = std::max(spread, std::fabs(value - middle));
            std::printf("%-48s %8.3f %8.3f %12zu\n", key.c_str(), middle, spread,
                        ratio.repetitions.size());
        } else if (ratio.hasAggregates) {
            std::printf("%-48s %8.3f %8.3f %12s\n", key.c_str(), ratio.medianAggregate,
                        ratio.stddevAggregate, "(sd)");
        }
    }
    std::fflush(stdout);
}
