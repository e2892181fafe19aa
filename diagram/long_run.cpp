#include "diagram/long_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "diagram/lyapunov.h"
#include "maps/orbit.h"
#include "maps/rate.h"

namespace {

constexpr double kRow = 1.0 / kDiagramRowScale;
constexpr std::size_t kLast = kDiagramPlotted - 1;

// The last values of an orbit, enough to compare the newest kDiagramLongestCycle
// with those up to kLongerCycle steps before them.
constexpr int kLongerCycle = 512;
constexpr std::size_t kKept = 1024;
static_assert(kKept >= kLongerCycle + kDiagramLongestCycle, "room for the longest look back");
constexpr int kLooksEvery = 512;

// How the orbit's search ended: after `steps` steps, at `value`, with a
// repeat of `period` values (`cycle`, ascending), or one `longer` than the
// longest told (a cycle of 128, 256 or 512 values, near r∞), or neither
// (period 0).
struct Repeat {
    int period = 0;
    int steps = 0;
    double value = 0.0;
    std::vector<double> cycle;
    bool longer = false;
};

// Whether each of the newest kDiagramLongestCycle values (up to value `n`) lies
// within kCycleTolerance of the value p steps before.
bool RepeatsAfter(const std::array<double, kKept>& kept, int n, int p) {
    const auto at = [&kept](int i) { return kept[static_cast<std::size_t>(i) % kKept]; };
    for (int i = n - kDiagramLongestCycle + 1; i <= n; ++i) {
        if (!(std::fabs(at(i) - at(i - p)) <= kCycleTolerance)) {
            return false;
        }
    }
    return true;
}

// The smallest p up to kDiagramLongestCycle that the newest values repeat
// after, or 0.
int SmallestRepeat(const std::array<double, kKept>& kept, int n) {
    for (int p = 1; p <= kDiagramLongestCycle; ++p) {
        if (RepeatsAfter(kept, n, p)) {
            return p;
        }
    }
    return 0;
}

// Whether the newest values repeat after a doubling's longer period, 128 to
// kLongerCycle: a cycle too long to tell, whose search would otherwise run
// to kSettleLimit.
bool RepeatsLonger(const std::array<double, kKept>& kept, int n) {
    for (int p = 2 * kDiagramLongestCycle; p <= kLongerCycle; p *= 2) {
        if (RepeatsAfter(kept, n, p)) {
            return true;
        }
    }
    return false;
}

// The orbit from `start` in double precision, until it repeats with the
// same smallest period at two looks, the second after twice the steps of the
// first: near a doubling, where the cycle's multiplier is near −1, the orbit
// closes in on a cycle of p values so slowly that it first repeats every 2p
// steps to within the tolerance. None by kSettleLimit steps; `longer` as soon
// as it repeats only after more than kDiagramLongestCycle steps.
template <typename Kernel>
Repeat RepeatOf(const Kernel& kernel, double rate, double start) {
    std::array<double, kKept> kept{};
    double x = start;
    int candidate = 0;
    int confirmAt = 0;
    int n = 1;
    for (; n <= kSettleLimit; ++n) {
        const double next = kernel.Step(rate, x);
        x = next;
        kept[static_cast<std::size_t>(n) % kKept] = x;
        if (n < kDiagramWarmUp || n % kLooksEvery != 0 ||
            (candidate != 0 && n < confirmAt && n < kSettleLimit)) {
            continue;
        }
        if (!std::isfinite(x)) {
            break;
        }
        const int p = SmallestRepeat(kept, n);
        if (p == 0) {
            if (n >= static_cast<int>(kKept) && RepeatsLonger(kept, n)) {
                return Repeat{0, n, x, {}, true};
            }
            continue;
        }
        if (p != candidate) {
            candidate = p;
            confirmAt = 2 * n;
            if (n < kSettleLimit) {
                continue;
            }
        }
        Repeat found{p, n, x, {}, false};
        for (int i = n - p + 1; i <= n; ++i) {
            found.cycle.push_back(kept[static_cast<std::size_t>(i) % kKept]);
        }
        std::sort(found.cycle.begin(), found.cycle.end());
        return found;
    }
    // (n is one past the limit here, or the step whose value left the reals)
    return Repeat{0, std::min(n, kSettleLimit), x, {}, false};
}

// λ over the values where f′ is not 0: a chaotic float orbit may land
// exactly on the hump's top by rounding, which would make λ −∞.
template <typename F>
double LyapunovOffTheTop(const Map& map, F rate, const DiagramValuesOf<F>& values) {
    return WithMap(map, [rate, &values](const auto& kernel) {
        double sum = 0.0;
        int counted = 0;
        for (const F v : values) {
            const double slope = std::fabs(kernel.Slope(static_cast<double>(rate), static_cast<double>(v)));
            if (slope > 0.0) {
                sum += std::log(slope);
                ++counted;
            }
        }
        return counted > 0 ? sum / counted : -std::numeric_limits<double>::infinity();
    });
}

}  // namespace

template <typename F>
DiagramColumnKind ClassifyDiagramColumn(const DiagramValuesOf<F>& values, double lambda) {
    if (!(lambda < 0.0)) {
        return {DiagramColumnKind::Kind::Chaos, 0};
    }
    for (int p = 1; p <= kDiagramLongestCycle; ++p) {
        if (!RepeatsEvery(values, static_cast<std::size_t>(p), kDiagramJudgedValues, kRow)) {
            continue;
        }
        if (p > 1) {
            return {DiagramColumnKind::Kind::Cycle, p};
        }
        const bool diesOut = static_cast<double>(values[kLast]) < kRow;
        return {diesOut ? DiagramColumnKind::Kind::DiesOut : DiagramColumnKind::Kind::Settles, 1};
    }
    return {DiagramColumnKind::Kind::Chaos, 0};
}
template DiagramColumnKind ClassifyDiagramColumn(const DiagramValuesOf<float>& values, double lambda);
template DiagramColumnKind ClassifyDiagramColumn(const DiagramValuesOf<double>& values, double lambda);

// Whether the plotted values are one value throughout though λ says that
// its neighbours part: the orbit has landed exactly on a repelling fixed point.
template <typename F>
bool LandedOnRepeller(const DiagramValuesOf<F>& values, double lambda) {
    return lambda >= kLyapunovEdge &&
           std::all_of(values.begin(), values.end(), [&values](F v) { return v == values.front(); });
}

// The first step at which the orbit from `start` is exactly `value`.
template <typename F>
int LandingStep(const Map& map, F rate, F start, F value) {
    return WithMap(map, [rate, start, value](const auto& kernel) {
        F x = start;
        int step = 0;
        for (; x != value && step < kDiagramWarmUp + kDiagramPlotted; ++step) {
            x = kernel.Step(rate, x);
        }
        return step;
    });
}

// The first step (from 1) at which the orbit from `start` leaves the map's
// x range over the diagram's warm-up and plotted values, or 0.
template <typename F>
int LeavingStep(const Map& map, F rate, F start) {
    const MapRanges& ranges = map.Ranges();
    return WithMap(map, [rate, start, &ranges](const auto& kernel) {
        F x = start;
        for (int step = 1; step <= kDiagramWarmUp + kDiagramPlotted; ++step) {
            x = kernel.Step(rate, x);
            if (!InRange(ranges, static_cast<double>(x))) {
                return step;
            }
        }
        return 0;
    });
}

template <typename F>
LongRun LongRunAt(const Map& map, F rate, F start) {
    LongRun run;
    run.leftAt = LeavingStep(map, rate, static_cast<F>(map.OrbitStart()));
    if (run.leftAt == 0) {
        run.leftAt = LeavingStep(map, rate, start);
    }
    if (run.leftAt > 0) {
        run.lambda = std::numeric_limits<double>::quiet_NaN();
        return run;
    }
    DiagramValuesOf<F> values = DiagramColumnValues(map, rate);
    run.lambda = LyapunovOf(map, rate, values);
    if (LandedOnRepeller(values, run.lambda) && start != static_cast<F>(map.OrbitStart())) {
        values = DiagramColumnValues(map, rate, start);
        run.lambda = LyapunovOf(map, rate, values);
    }
    run.last = values.back();
    const auto [lowest, highest] = std::minmax_element(values.end() - kDiagramJudgedValues, values.end());
    run.lowest = *lowest;
    run.highest = *highest;
    if (!(run.lambda < 0.0)) {
        if (LandedOnRepeller(values, run.lambda)) {
            const F value = values.front();
            run.kind = {value < kRow ? DiagramColumnKind::Kind::DiesOut : DiagramColumnKind::Kind::Settles,
                        1};
            run.cycle = {static_cast<double>(value)};
            run.landedAt = std::max(LandingStep(map, rate, start, value), 1);
            run.settledAfter = run.landedAt;
            run.settledValue = value;
        }
        return run;
    }
    const Repeat repeat = WithMap(map, [rate, start](const auto& kernel) {
        return RepeatOf(kernel, static_cast<double>(rate), static_cast<double>(start));
    });
    run.settledAfter = repeat.steps;
    run.settledValue = repeat.value;
    if (repeat.period > 0) {
        run.cycle = repeat.cycle;
        run.slow = repeat.steps > kSlowSettling;
        if (repeat.period > 1) {
            run.kind = {DiagramColumnKind::Kind::Cycle, repeat.period};
        } else {
            run.kind = {
                run.cycle[0] < kRow ? DiagramColumnKind::Kind::DiesOut : DiagramColumnKind::Kind::Settles, 1};
        }
    } else {
        // (as the diagram plots it, to a pixel row: also for a cycle longer
        // than the longest told, which the search stops at once it is seen)
        run.kind = ClassifyDiagramColumn(values, run.lambda);
        run.slow = true;
        if (run.kind.period > 0) {
            run.cycle.assign(values.end() - run.kind.period, values.end());
            std::sort(run.cycle.begin(), run.cycle.end());
        }
    }
    if (run.kind.kind == DiagramColumnKind::Kind::Chaos && std::isinf(run.lambda)) {
        run.lambda = LyapunovOffTheTop(map, rate, values);
    }
    // (no cycle up to the longest told, yet λ says order: a longer one)
    if (run.kind.kind == DiagramColumnKind::Kind::Chaos && run.lambda <= -kLyapunovEdge) {
        run.kind = {DiagramColumnKind::Kind::LongCycle, 0};
    }
    if (!run.cycle.empty()) {
        // (in the rate's number type, as the diagram's numbers give them)
        run.lowest = static_cast<F>(run.cycle.front());
        run.highest = static_cast<F>(run.cycle.back());
    }
    return run;
}
template LongRun LongRunAt(const Map& map, float rate, float start);
template LongRun LongRunAt(const Map& map, double rate, double start);

template <typename F>
std::vector<DiagramRun> RunsAt(const Map& map, const F* rates, int count) {
    std::vector<DiagramRun> runs;
    for (int i = 0; i < count; ++i) {
        const F rate = rates[i];
        const LongRun run = LongRunAt(map, rate);
        if (runs.empty() || !(runs.back().kind == run.kind)) {
            runs.push_back({run.kind, i, i, rate, rate, run.last, run.last});
        } else {
            runs.back().lastFrame = i;
            runs.back().toRate = rate;
            runs.back().lastValue = run.last;
        }
    }
    return runs;
}
template std::vector<DiagramRun> RunsAt(const Map& map, const float* rates, int count);
template std::vector<DiagramRun> RunsAt(const Map& map, const double* rates, int count);

std::vector<DiagramRun> WholeDiagramRuns(const Map& map) {
    const FrameRates frames(map.Ranges());
    if (frames.Single()) {
        return RunsAt(map, SweepRates().data(), kSweepLength);
    }
    std::vector<double> rates(kSweepLength);
    for (int frame = 0; frame < kSweepLength; ++frame) {
        rates[static_cast<std::size_t>(frame)] = frames.At(frame).value;
    }
    return RunsAt(map, rates.data(), kSweepLength);
}
