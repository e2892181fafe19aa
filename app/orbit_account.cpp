#include "app/orbit_account.h"

#include <cmath>
#include <cstddef>

#include "app/orbit_summary.h"

namespace {

// Whether the steps shown come within a row of every value of the long
// run's cycle, and it of theirs: both ascending, of one length.
bool ShownOnTheCycle(const std::vector<float>& shown, const std::vector<double>& cycle) {
    if (shown.size() != cycle.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (std::fabs(static_cast<double>(shown[i]) - cycle[i]) > kOrbitRowHeight) {
            return false;
        }
    }
    return true;
}

std::vector<float> AsFloats(const std::vector<double>& values) { return {values.begin(), values.end()}; }

}  // namespace

OrbitAccount TellOrbit(float rate, float start, MapKind map, const LongRun& run) {
    using Says = OrbitAccount::Says;
    OrbitSummary shown = SummariseOrbit(rate, start, map);
    switch (run.kind.kind) {
        case MapColumnKind::Kind::Chaos:
            if (shown.kind == OrbitSummary::Kind::Unsettled) {
                return {Says::Unsettled, 0, std::move(shown.values)};
            }
            return {Says::Lingers, shown.period, std::move(shown.values)};
        case MapColumnKind::Kind::DiesOut:
            return {run.slow ? Says::CreepsOut : Says::DiesOut, 1, {Orbit(rate, start, map).back()}};
        case MapColumnKind::Kind::Settles:
            if (ShownOnTheCycle(shown.values, run.cycle)) {
                return {Says::Settles, 1, AsFloats(run.cycle)};
            }
            return {Says::SettlesLater, 1, AsFloats(run.cycle)};
        case MapColumnKind::Kind::Cycle:
            if (shown.period == run.kind.period && ShownOnTheCycle(shown.values, run.cycle)) {
                return {Says::Cycle, shown.period, AsFloats(run.cycle)};
            }
            return {Says::CycleLater, run.kind.period, {run.lowest, run.highest}};
    }
    return {};
}
