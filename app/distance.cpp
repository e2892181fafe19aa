#include "app/distance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "app/orbit_picture.h"
#include "diagram/lyapunov.h"
#include "maps/orbit.h"
#include "maps/rate.h"
#include "raster/raster.h"

namespace {

constexpr double kFloor = 1e-8;
constexpr double kApart = 0.1;
constexpr double kRounding = 1e-6;

template <typename F>
std::array<double, kOrbitLength> Distances(F rate, int startThousandths, const Map& map) {
    const OrbitAndTwin<F> pair = OrbitAndTwinOf(map, rate, startThousandths);
    const OrbitOf<F>& x = pair.orbit;
    const OrbitOf<F>& y = pair.twin;
    std::array<double, kOrbitLength> d{};
    for (std::size_t n = 0; n < d.size(); ++n) {
        d[n] = std::fabs(static_cast<double>(x[n]) - static_cast<double>(y[n]));
    }
    return d;
}

// The row of log₁₀ d = `decades` below 0, unclipped.
double RowOfDecades(double decades) { return decades / kDistanceDecades * kPixelScale; }

}  // namespace

int DistanceRow(double d) {
    if (!(d > kFloor)) {
        return kBottomRow;
    }
    return static_cast<int>(std::clamp(RowOfDecades(-std::log10(d)), 0.0, kPixelScale));
}

template <typename F>
DistanceSummary MeasureDistance(F rate, int startThousandths, const Map& map, double lambda, int period) {
    using Says = DistanceSummary::Says;
    const std::array<double, kOrbitLength> d = Distances(rate, startThousandths, map);
    const auto measured = [&d](std::size_t n) { return d[n] <= kApart && d[n] >= kRounding; };
    const auto factorOver = [&d](std::size_t from, std::size_t to) {
        return std::pow(d[to] / d[from], 1.0 / static_cast<double>(to - from));
    };
    if (std::fabs(lambda) < kLyapunovEdge) {
        return {Says::Slow};
    }
    if (lambda > 0.0) {
        if (!measured(1)) {
            return {};
        }
        std::size_t last = 1;
        while (last + 1 < d.size() && measured(last + 1)) {
            ++last;
        }
        const double factor = last > 1 ? factorOver(1, last) : 0.0;
        if (!(factor > 1.0)) {
            return {};
        }
        return {Says::Grows, 1, static_cast<int>(last), 0, factor};
    }
    DistanceSummary summary;
    for (std::size_t n = 0; n < d.size(); ++n) {
        if (d[n] < kFloor) {
            summary.below = static_cast<int>(n);
            break;
        }
    }
    // The last step above single precision's rounding, and the whole
    // periods before it in the later half of the steps from step 1.
    std::size_t last = 0;
    for (std::size_t n = 1; n < d.size(); ++n) {
        if (d[n] >= kRounding) {
            last = n;
        }
    }
    const auto p = static_cast<std::size_t>(std::max(period, 1));
    const std::size_t periods = last > 1 ? (last - 1) / 2 / p : 0;
    if (periods > 0) {
        const std::size_t from = last - periods * p;
        summary.first = static_cast<int>(from);
        summary.last = static_cast<int>(last);
        summary.factor = factorOver(from, last);
        summary.says = summary.factor < 1.0 ? Says::Shrinks : Says::PartsWhileSettling;
        return summary;
    }
    summary.says = summary.below > 0 ? Says::Falls : Says::None;
    return summary;
}
template DistanceSummary MeasureDistance(float rate, int startThousandths, const Map& map, double lambda,
                                         int period);
template DistanceSummary MeasureDistance(double rate, int startThousandths, const Map& map, double lambda,
                                         int period);

template <typename F>
void DrawDistance(F rate, int startThousandths, const Map& map) {
    const int right = kSegments * kSegmentWidth;
    for (int decade = 0; decade <= static_cast<int>(kDistanceDecades); ++decade) {
        const int row = static_cast<int>(RowOfDecades(decade));
        DrawLine(0, row, right, row, kGuideColor);
    }
    const std::array<double, kOrbitLength> d = Distances(rate, startThousandths, map);
    // λ's line: log₁₀ d_n = log₁₀ d_1 + (n − 1)·λ / ln 10, kept to the rows
    // shown.
    const double lambda = Lyapunov(map, rate);
    if (std::isfinite(lambda) && d[1] > kFloor) {
        const double perColumn = -RowOfDecades(lambda / std::log(10.0)) / kSegmentWidth;
        // (the row the line would have at column 0)
        const double first = RowOfDecades(-std::log10(d[1])) - perColumn * kSegmentWidth;
        double from = kSegmentWidth;
        double to = right;
        if (perColumn != 0.0) {
            // The columns where the line is on a row of the picture.
            const double atTop = (0.0 - first) / perColumn;
            const double atBottom = (kPixelScale - first) / perColumn;
            from = std::max(from, std::min(atTop, atBottom));
            to = std::min(to, std::max(atTop, atBottom));
        }
        if (from < to) {
            const auto rowAt = [&](double column) {
                return static_cast<int>(std::clamp(first + perColumn * column, 0.0, kPixelScale));
            };
            const auto left = static_cast<int>(std::ceil(from));
            const auto last = static_cast<int>(std::floor(to));
            DrawLine(left, rowAt(left), last, rowAt(last), kTwinColor);
        }
    }
    for (int n = 0; n < kSegments; ++n) {
        const auto k = static_cast<std::size_t>(n);
        DrawLine(n * kSegmentWidth, DistanceRow(d[k]), (n + 1) * kSegmentWidth, DistanceRow(d[k + 1]),
                 kLineColor);
    }
}
template void DrawDistance(float rate, int startThousandths, const Map& map);
template void DrawDistance(double rate, int startThousandths, const Map& map);
