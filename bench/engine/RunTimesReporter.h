#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qm::bench {

// Keeps the real time of every run, so a benchmark program can print its
// ratios against the peers it ran beside them at the end.
class RunTimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    // The real time of the first run whose name begins with `prefix`, the
    // median of its repetitions when it was repeated; 0 when none ran.
    double TimeOf(const std::string& prefix) const {
        double first = 0.0;
        for (const auto& [name, time] : times_) {
            if (name.rfind(prefix, 0) != 0) {
                continue;
            }
            if (name.ends_with("_median")) {
                return time;
            }
            if (first == 0.0) {
                first = time;
            }
        }
        return first;
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace qm::bench
