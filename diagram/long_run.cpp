#include "diagram/long_run.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "diagram/lyapunov.h"
#include "maps/orbit.h"

namespace {

constexpr double kRow = 1.0 / (kMapHeight - 1);
constexpr std::size_t kLast = kMapPlotted - 1;

bool RepeatsEvery(const MapValues& values, std::size_t p) {
    for (std::size_t i = kLast + 1 - kMapJudgedValues; i <= kLast; ++i) {
        if (std::fabs(static_cast<double>(values[i]) - static_cast<double>(values[i - p])) > kRow) {
            return false;
        }
    }
    return true;
}

}  // namespace

MapColumnKind ClassifyMapColumn(const MapValues& values, double lambda) {
    if (!(lambda < 0.0)) {
        return {MapColumnKind::Kind::Chaos, 0};
    }
    for (int p = 1; p <= kMapLongestCycle; ++p) {
        if (!RepeatsEvery(values, static_cast<std::size_t>(p))) {
            continue;
        }
        if (p > 1) {
            return {MapColumnKind::Kind::Cycle, p};
        }
        const bool diesOut = static_cast<double>(values[kLast]) < kRow;
        return {diesOut ? MapColumnKind::Kind::DiesOut : MapColumnKind::Kind::Settles, 1};
    }
    return {MapColumnKind::Kind::Chaos, 0};
}

LongRun LongRunAt(float rate, MapKind map) {
    const MapValues values = MapColumnValues(rate, map);
    LongRun run;
    run.lambda = LyapunovOf(rate, values, map);
    run.kind = ClassifyMapColumn(values, run.lambda);
    const auto [lowest, highest] = std::minmax_element(values.end() - kMapJudgedValues, values.end());
    run.lowest = *lowest;
    run.highest = *highest;
    run.last = values.back();
    return run;
}

std::vector<MapRun> WholeMapRuns(MapKind map) {
    std::vector<MapRun> runs;
    for (int frame = 0; frame < kSweepLength; ++frame) {
        const float rate = SweepRate(frame);
        const LongRun run = LongRunAt(rate, map);
        if (runs.empty() || !(runs.back().kind == run.kind)) {
            runs.push_back({run.kind, frame, frame, rate, rate, run.last, run.last});
        } else {
            runs.back().lastFrame = frame;
            runs.back().toRate = rate;
            runs.back().lastValue = run.last;
        }
    }
    return runs;
}
