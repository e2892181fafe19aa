/*
 * Averages ln |slope| over a column's plotted values to get λ, then turns λ into a verdict or a
 * strip row. The rate-only overloads compute the values and pass them on, so a caller that already
 * holds them can skip the orbit. Nothing is kept between calls.
 */
#include "diagram/lyapunov.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

template <typename F>
double LyapunovOf(const Map& map, F rate, const DiagramValuesOf<F>& values) {
    return WithMap(map, [rate, &values](const auto& kernel) {
        const double sum =
            std::accumulate(values.begin(), values.end(), 0.0, [rate, &kernel](double total, F v) {
                return total +
                       std::log(std::fabs(kernel.Slope(static_cast<double>(rate), static_cast<double>(v))));
            });
        return sum / kDiagramPlotted;
    });
}
// The template bodies live in this file, so only the number types instantiated here link
// elsewhere.
template double LyapunovOf(const Map& map, float rate, const DiagramValuesOf<float>& values);
template double LyapunovOf(const Map& map, double rate, const DiagramValuesOf<double>& values);

template <typename F>
double Lyapunov(const Map& map, F rate) {
    return LyapunovOf(map, rate, DiagramColumnValues(map, rate));
}
template double Lyapunov(const Map& map, float rate);
template double Lyapunov(const Map& map, double rate);

double LyapunovOf(const Map& map, double rate, const std::vector<double>& values) {
    return WithMap(map, [&](const auto& kernel) {
        double sum = 0.0;
        for (const double v : values) {
            sum += std::log(std::fabs(kernel.Slope(rate, v)));
        }
        // An empty vector gives 0 / 0, NaN, which SummariseLyapunov reports as Undefined.
        return sum / static_cast<double>(values.size());
    });
}

double Lyapunov(const Map& map, double rate, DiagramCounts counts) {
    return LyapunovOf(map, rate, DiagramColumnValues(map, rate, counts));
}

// Repels is never chosen here, as λ alone cannot show it.
LyapunovSummary SummariseLyapunov(double lambda) {
    using Kind = LyapunovSummary::Kind;
    LyapunovSummary summary;
    summary.lambda = lambda;
    summary.growth = std::exp(lambda);
    // NaN must go first: it fails every comparison below and would end as Chaos.
    if (std::isnan(lambda)) {
        summary.kind = Kind::Undefined;
    } else if (std::isinf(lambda)) {
        summary.kind = Kind::Meets;
    } else if (std::fabs(lambda) < kLyapunovEdge) {
        summary.kind = Kind::Edge;
    } else if (lambda < 0.0) {
        summary.kind = Kind::Order;
    } else {
        // Here λ ≥ kLyapunovEdge, so the quotient is at most 92; λ = 0.693 gives 6.6, hence 7.
        summary.kind = Kind::Chaos;
        // The twin starts 0.001 away and is said to part at 0.1: a factor of 100.
        summary.twinSteps = static_cast<int>(std::lround(std::log(100.0) / lambda));
    }
    return summary;
}

int LyapunovRow(double lambda) {
    constexpr int kLastRow = kStripHeight - 1;
    // Negated so that NaN also takes the last row, never reaching the cast.
    if (!(lambda > kStripBottom)) {
        return kLastRow;
    }
    // Above −3, the row is less than the last; above 1, it is row 0.
    const double row = (kStripTop - lambda) / (kStripTop - kStripBottom) * kLastRow;
    // λ = 0 gives 49.75, cut to 49, kStripZeroRow.
    return static_cast<int>(std::max(row, 0.0));
}
