#include "app/orbit_account.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/orbit_summary.h"

namespace {

// Whether the steps shown come within a row of every value of the long
// run's cycle, and it of theirs: both ascending, of one length.
bool ShownOnTheCycle(const std::vector<double>& shown, const std::vector<double>& cycle) {
    if (shown.size() != cycle.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (std::fabs(shown[i] - cycle[i]) > kOrbitRowHeight) {
            return false;
        }
    }
    return true;
}

// The long run's values in the rate's number type: a sweep frame's cycle is
// told in single precision, as its orbit is drawn.
template <typename F>
std::vector<double> InPrecision(const std::vector<double>& values) {
    std::vector<double> out(values.size());
    std::transform(values.begin(), values.end(), out.begin(), [](double v) { return static_cast<F>(v); });
    return out;
}

template <typename F>
OrbitAccount TellOrbitInRange(F rate, F start, const Map& map, const LongRun& run) {
    using Says = OrbitAccount::Says;
    OrbitSummary shown = SummariseOrbit(rate, start, map);
    if (run.landedAt > 0) {
        return {Says::Lands, run.landedAt, InPrecision<F>(run.cycle)};
    }
    switch (run.kind.kind) {
        case DiagramColumnKind::Kind::Chaos:
            if (shown.kind == OrbitSummary::Kind::Unsettled) {
                return {Says::Unsettled, 0, std::move(shown.values)};
            }
            return {Says::Lingers, shown.period, std::move(shown.values)};
        case DiagramColumnKind::Kind::DiesOut:
            return {run.slow ? Says::CreepsOut : Says::DiesOut, 1, {Orbit(map, rate, start).back()}};
        case DiagramColumnKind::Kind::Settles:
            if (ShownOnTheCycle(shown.values, run.cycle)) {
                return {Says::Settles, 1, InPrecision<F>(run.cycle)};
            }
            return {Says::SettlesLater, 1, InPrecision<F>(run.cycle)};
        case DiagramColumnKind::Kind::Cycle:
            if (shown.period == run.kind.period && ShownOnTheCycle(shown.values, run.cycle)) {
                return {Says::Cycle, shown.period, InPrecision<F>(run.cycle)};
            }
            return {Says::CycleLater, run.kind.period, {run.lowest, run.highest}};
        case DiagramColumnKind::Kind::LongCycle:
            return {Says::LongCycle, 0, {run.lowest, run.highest}};
    }
    return {};
}

}  // namespace

template <typename F>
OrbitAccount TellOrbit(F rate, F start, const Map& map, const LongRun& run) {
    OrbitAccount account = TellOrbitInRange(rate, start, map, run);
    account.leftAt = OrbitLeaves(map.Ranges(), Orbit(map, rate, start));
    return account;
}
template OrbitAccount TellOrbit(float rate, float start, const Map& map, const LongRun& run);
template OrbitAccount TellOrbit(double rate, double start, const Map& map, const LongRun& run);
