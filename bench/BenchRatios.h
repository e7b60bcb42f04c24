#pragma once
// A console reporter that keeps each benchmark's real and CPU time per
// iteration (in nanoseconds, by function name), for the ratios a benchmark
// program prints after its run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            double scale = 1.0;
            switch (run.time_unit) {
            case benchmark::kMicrosecond: scale = 1e3; break;
            case benchmark::kMillisecond: scale = 1e6; break;
            case benchmark::kSecond: scale = 1e9; break;
            default: break;
            }
            nsPerRun[run.run_name.function_name] = run.GetAdjustedRealTime() * scale;
            cpuNsPerRun[run.run_name.function_name] = run.GetAdjustedCPUTime() * scale;
        }
    }
    std::map<std::string, double> nsPerRun;
    std::map<std::string, double> cpuNsPerRun;
};
