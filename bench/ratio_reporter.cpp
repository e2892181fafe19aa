#include "ratio_reporter.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        const std::string name = run.run_name.str();
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            // With repetitions, the median stands for the benchmark.
            nanoseconds_[name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            medians_.insert(name);
        } else if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
            nanoseconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e9;
        }
    }
}

double RatioReporter::Nanoseconds(const std::string& name) const {
    const auto found = nanoseconds_.find(name);
    return found == nanoseconds_.end() ? 0.0 : found->second;
}
