#ifndef MOUNDRY_BENCH_RATIOREPORTER_H
#define MOUNDRY_BENCH_RATIOREPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console reporter, keeping every ratio a case measures (its counters
// named "vs_...", see timeAgainst). printSummary() prints one table at the
// end: each case's ratio with its median and its spread over the
// repetitions, whatever order the repetitions ran in (random interleaving)
// and whether or not single repetitions were shown. When only aggregates
// were reported, the median is the median aggregate and the spread the
// standard deviation's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& reports) override;
    void printSummary() const;

private:
    struct Ratio {
        std::vector<double> repetitions;  // one value a repetition, as run
        double medianAggregate = 0;
        double stddevAggregate = 0;
        bool hasAggregates = false;
    };
    std::map<std::string, Ratio> ratios;  // by "case ratio-name"
    std::vector<std::string> order;       // keys in the order first seen
};

#endif
