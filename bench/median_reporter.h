// The console report of a benchmark run that also keeps the median real
// time of each benchmark, for the ratios printed after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}  // plain text, also in a terminal
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    // In the benchmarks' own unit, by benchmark name.
    std::map<std::string, double> medians;
};

// Runs the benchmarks that the command line selects, with the console's
// report, and returns their median real times by name.
inline std::map<std::string, double> RunForMedians(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.medians;
}
