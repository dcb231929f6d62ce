/*
 * Pairs each case's time with that of its ceiling while runs are reported, then prints the pairs
 * as a table. ReportRuns adds the ratio to a copy of the runs, hands them to the console reporter
 * and keeps the times in rows, which printSummary reads at the end. Both halves of a pair reach
 * the same row because withoutCeiling gives them the same key.
 */
#include "bench/CeilingReporter.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* CeilingWord = "Ceiling";

// "FrameCeiling/rocks:10" -> "Frame/rocks:10"; other names are returned as given.
std::string withoutCeiling(const std::string& name) {
    const std::size_t slash = name.find('/');
    const std::size_t at = name.find(CeilingWord);
    // The word counts only before the first slash: "Frame/Ceiling:1" stays whole. With no slash,
    // npos is larger than any position found.
    if (at == std::string::npos || at > slash) return name;
    return name.substr(0, at) + name.substr(at + std::string(CeilingWord).size());
}

}  // namespace

void CeilingReporter::ReportRuns(const std::vector<Run>& reports) {
    std::vector<Run> runs = reports;
    for (Run& run : runs) {
        if (run.error_occurred) continue;
        // A ratio of spreads (stddev, cv) means nothing: those lines get
        // none, and only single runs, means and medians go in the table.
        if (!run.aggregate_name.empty() && run.aggregate_name != "mean" &&
            run.aggregate_name != "median") {
            run.counters["vs_ceiling"] = benchmark::Counter(std::nan(""));
            continue;
        }
        const std::string name = run.run_name.function_name;
        // The aggregate is part of the key, so a mean is compared with the ceiling's mean, under
        // "Frame mean".
        const std::string key = withoutCeiling(name) + " " + run.aggregate_name;
        const double perFrame = run.GetAdjustedRealTime();
        Row& row = rows[key];
        if (row.name.empty()) {
            row.name =
                withoutCeiling(name) + (run.aggregate_name.empty() ? "" : "_" + run.aggregate_name);
            // The map sorts by key; this list keeps the order of first report for the table.
            order.push_back(key);
        }
        row.unit = benchmark::GetTimeUnitString(run.time_unit);
        if (name != withoutCeiling(name)) {
            row.ceiling = perFrame;
            // The ceiling is 1 of itself; giving every line the same
            // counters keeps the console to one table header.
            run.counters["vs_ceiling"] = benchmark::Counter(1.0);
        } else {
            row.pass = perFrame;
            row.passAllocations =
                run.counters.count("allocs/frame") ? double(run.counters.at("allocs/frame")) : 0.0;
            // The ratio needs the ceiling reported first: 250 over a ceiling of 200 gives 1.25. If
            // the ceiling comes later, only the summary shows the ratio.
            if (row.ceiling > 0)
                run.counters["vs_ceiling"] = benchmark::Counter(perFrame / row.ceiling);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void CeilingReporter::printSummary() const {
    std::printf("\n%-28s %14s %14s %10s %12s\n", "case", "pass/frame", "ceiling/frame", "pass/ceil",
                "allocs/frame");
    for (const std::string& key : order) {
        const Row& row = rows.at(key);
        char pass[32] = "-", ceiling[32] = "-", ratio[32] = "-";
        // Zero means no time was reported, which leaves the dash.
        if (row.pass > 0) std::snprintf(pass, sizeof pass, "%.1f %s", row.pass, row.unit.c_str());
        if (row.ceiling > 0)
            std::snprintf(ceiling, sizeof ceiling, "%.1f %s", row.ceiling, row.unit.c_str());
        if (row.pass > 0 && row.ceiling > 0)
            std::snprintf(ratio, sizeof ratio, "%.2f", row.pass / row.ceiling);
        std::printf("%-28s %14s %14s %10s %12.2f\n", row.name.c_str(), pass, ceiling, ratio,
                    row.passAllocations);
    }
    std::fflush(stdout);
}
