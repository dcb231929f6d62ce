#ifndef MOUNDRY_BENCH_CEILINGREPORTER_H
#define MOUNDRY_BENCH_CEILINGREPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console reporter, with each case's time over its ceiling's: the case
// "NameCeiling/arg" is the ceiling of "Name/arg". The ratio is a counter on
// each line, and printSummary() prints every pair in one table at the end.
class CeilingReporter : public benchmark::ConsoleReporter {
public:
    explicit CeilingReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& reports) override;
    void printSummary() const;

private:
    struct Row {
        std::string name;
        std::string unit;
        double pass = 0;
        double ceiling = 0;
        double passAllocations = 0;
    };
    std::map<std::string, Row> rows;
    std::vector<std::string> order;
};

#endif
