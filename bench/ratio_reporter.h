#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// Google Benchmark's console report, plus the mean real time of every run
// kept by name so that ratios between benchmarks of the same run can be
// printed afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal.
    explicit RatioReporter(bool color) : ConsoleReporter(color ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // Real time of `name` in nanoseconds; 0 if it did not run.
    [[nodiscard]] double Nanoseconds(const std::string& name) const;

private:
    std::map<std::string, double> nanoseconds_;
    std::set<std::string> medians_;
};
