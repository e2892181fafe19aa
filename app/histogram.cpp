#include "app/histogram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/orbit_picture.h"
#include "raster/raster.h"

namespace {

// Columns at least 0.1 apart in x.
constexpr int kApartColumns = 72;

double ColumnCentre(int column) { return (column + 0.5) / kPixelScale; }

// The fullest column other than those within kApartColumns of `near` (none
// for -1), or -1 where every other column is empty.
int Fullest(const Histogram& histogram, int near) {
    int best = -1;
    for (int c = 0; c < kHistogramColumns; ++c) {
        if (near >= 0 && std::abs(c - near) < kApartColumns) {
            continue;
        }
        const int count = histogram.counts[static_cast<std::size_t>(c)];
        if (count > 0 && (best < 0 || count > histogram.counts[static_cast<std::size_t>(best)])) {
            best = c;
        }
    }
    return best;
}

}  // namespace

template <typename F>
Histogram CountHistogram(F rate, F start, const Map& map, const LongRun& run) {
    // On a cycle, counting goes on from where the long run's search left the
    // same orbit, on it; it has taken at least the warm-up's steps.
    const bool onCycle =
        run.kind.kind != DiagramColumnKind::Kind::Chaos && run.settledAfter >= kHistogramWarmUp;
    const MapRanges& ranges = map.Ranges();
    return WithMap(map, [rate, start, onCycle, &run, &ranges](const auto& kernel) {
        const auto r = static_cast<double>(rate);
        Histogram histogram;
        auto x = onCycle ? run.settledValue : static_cast<double>(start);
        for (int k = 0; !onCycle && k < kHistogramWarmUp; ++k) {
            x = kernel.Step(r, x);
        }
        double lowest = ranges.x2;
        double highest = ranges.x1;
        // (an orbit that leaves the x range is counted up to there)
        for (int k = 0; k < kHistogramCounted && InRange(ranges, x); ++k) {
            x = kernel.Step(r, x);
            if (!InRange(ranges, x)) {
                break;
            }
            const auto column = static_cast<int>((x - ranges.x1) / (ranges.x2 - ranges.x1) * kPixelScale);
            ++histogram.counts[static_cast<std::size_t>(std::clamp(column, 0, kHistogramColumns - 1))];
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        histogram.lowest = static_cast<F>(lowest);
        histogram.highest = static_cast<F>(highest);
        return histogram;
    });
}
template Histogram CountHistogram(float rate, float start, const Map& map, const LongRun& run);
template Histogram CountHistogram(double rate, double start, const Map& map, const LongRun& run);

double HistogramDensity(int count) { return count * kPixelScale / kHistogramCounted; }

int HistogramRow(double density) {
    return static_cast<int>((1.0 - std::clamp(density, 0.0, kHistogramTop) / kHistogramTop) * kPixelScale);
}

bool ShowsArcsine(double rate, const Map& map) {
    return map.IsBuiltin(MapKind::Logistic) && std::lround(rate * 1000.0) >= 3990;
}

template <typename F>
HistogramSummary SummariseHistogram(F rate, F start, const Map& map, const LongRun& run) {
    const Histogram histogram = CountHistogram(rate, start, map, run);
    HistogramSummary summary;
    summary.lowest = histogram.lowest;
    summary.highest = histogram.highest;
    summary.arcsine = ShowsArcsine(rate, map);
    if (run.kind.kind == DiagramColumnKind::Kind::LongCycle) {
        // (more points than told: their columns only)
        summary.cycles = true;
        summary.columns = static_cast<int>(std::count_if(histogram.counts.begin(), histogram.counts.end(),
                                                         [](int count) { return count > 0; }));
        return summary;
    }
    if (run.kind.kind != DiagramColumnKind::Kind::Chaos) {
        summary.cycles = true;
        summary.points = run.kind.period;
        summary.value = static_cast<F>(run.cycle.front());
        summary.columns = static_cast<int>(std::count_if(histogram.counts.begin(), histogram.counts.end(),
                                                         [](int count) { return count > 0; }));
        // A counted value more than a column from every point of the cycle:
        // the orbit is still on its way there.
        const auto offCycle = [&run](int column) {
            return std::none_of(run.cycle.begin(), run.cycle.end(), [column](double v) {
                return std::abs(static_cast<int>(v * kPixelScale) - column) <= 1;
            });
        };
        for (int c = 0; c < kHistogramColumns; ++c) {
            if (histogram.counts[static_cast<std::size_t>(c)] > 0 && offCycle(c)) {
                summary.creeps = true;
            }
        }
        return summary;
    }
    const int first = Fullest(histogram, -1);
    const int second = Fullest(histogram, first);
    summary.peaks = second < 0 ? 1 : 2;
    summary.places = {ColumnCentre(first), ColumnCentre(second < 0 ? first : second)};
    if (summary.places[1] < summary.places[0]) {
        std::swap(summary.places[0], summary.places[1]);
    }
    return summary;
}
template HistogramSummary SummariseHistogram(float rate, float start, const Map& map, const LongRun& run);
template HistogramSummary SummariseHistogram(double rate, double start, const Map& map, const LongRun& run);

template <typename F>
void DrawHistogram(F rate, F start, const Map& map) {
    const Histogram histogram = CountHistogram(rate, start, map, LongRunAt(map, rate, start));
    const int one = HistogramRow(1.0);
    DrawLine(0, one, kScreenWidth - 1, one, kGuideColor);
    for (int c = 0; c < kHistogramColumns; ++c) {
        const int count = histogram.counts[static_cast<std::size_t>(c)];
        if (count == 0) {
            continue;
        }
        const double density = HistogramDensity(count);
        FillRect(c, HistogramRow(density), c + 1, kScreenHeight, kLineColor);
        if (density > kHistogramTop) {
            FillRect(c, 0, c + 1, 1, kTwinColor);
        }
    }
    if (ShowsArcsine(rate, map)) {
        const auto row = [](int c) {
            const double x = ColumnCentre(c);
            return HistogramRow(1.0 / (map_parts::kPi * std::sqrt(x * (1.0 - x))));
        };
        // Over the columns of 0 <= x < 1: the last holds x = 1 alone, where
        // the density has no value.
        for (int c = 0; c + 2 < kHistogramColumns; ++c) {
            DrawLine(c, row(c), c + 1, row(c + 1), kTwinColor);
        }
    }
}
template void DrawHistogram(float rate, float start, const Map& map);
template void DrawHistogram(double rate, double start, const Map& map);
