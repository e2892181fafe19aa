#include "diagram/lyapunov.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

template <typename F>
double LyapunovOf(F rate, const MapValuesOf<F>& values, MapKind map) {
    const double sum = std::accumulate(values.begin(), values.end(), 0.0, [rate, map](double total, F v) {
        return total + std::log(std::fabs(MapSlope(map, static_cast<double>(rate), static_cast<double>(v))));
    });
    return sum / kMapPlotted;
}
template double LyapunovOf(float rate, const MapValuesOf<float>& values, MapKind map);
template double LyapunovOf(double rate, const MapValuesOf<double>& values, MapKind map);

template <typename F>
double Lyapunov(F rate, MapKind map) {
    return LyapunovOf(rate, MapColumnValues(rate, map), map);
}
template double Lyapunov(float rate, MapKind map);
template double Lyapunov(double rate, MapKind map);

double LyapunovOf(double rate, const std::vector<double>& values, MapKind map) {
    return WithMap(map, [&](auto kind) {
        double sum = 0.0;
        for (const double v : values) {
            sum += std::log(std::fabs(decltype(kind)::Slope(rate, v)));
        }
        return sum / static_cast<double>(values.size());
    });
}

double Lyapunov(double rate, MapCounts counts, MapKind map) {
    return LyapunovOf(rate, MapColumnValues(rate, counts, map), map);
}

LyapunovSummary SummariseLyapunov(double lambda) {
    using Kind = LyapunovSummary::Kind;
    LyapunovSummary summary;
    summary.lambda = lambda;
    summary.growth = std::exp(lambda);
    if (std::isinf(lambda)) {
        summary.kind = Kind::Meets;
    } else if (std::fabs(lambda) < kLyapunovEdge) {
        summary.kind = Kind::Edge;
    } else if (lambda < 0.0) {
        summary.kind = Kind::Order;
    } else {
        summary.kind = Kind::Chaos;
        // The twin starts 0.001 away and is said to part at 0.1: a factor of 100.
        summary.twinSteps = static_cast<int>(std::lround(std::log(100.0) / lambda));
    }
    return summary;
}

int LyapunovRow(double lambda) {
    constexpr int kLastRow = kStripHeight - 1;
    if (!(lambda > kStripBottom)) {
        return kLastRow;
    }
    // Above −3, the row is less than the last; above 1, it is row 0.
    const double row = (kStripTop - lambda) / (kStripTop - kStripBottom) * kLastRow;
    return static_cast<int>(std::max(row, 0.0));
}

void DrawLyapunovStrip(const std::array<double, kMapWidth>& lambdas, CColor* pixels) {
    const auto at = [pixels](int column, int row) -> CColor& {
        return pixels[static_cast<std::size_t>(row) * kMapWidth + static_cast<std::size_t>(column)];
    };
    std::fill(pixels, pixels + static_cast<std::size_t>(kMapWidth) * kStripHeight, CColor(0, 0, 0, 255));
    for (int column = 0; column < kMapWidth; ++column) {
        at(column, kStripZeroRow) = kStripZeroColor;
    }
    int previous = LyapunovRow(lambdas[0]);
    for (int column = 0; column < kMapWidth; ++column) {
        const int row = LyapunovRow(lambdas[static_cast<std::size_t>(column)]);
        for (int lit = std::min(row, previous); lit <= std::max(row, previous); ++lit) {
            at(column, lit) = lit < kStripZeroRow ? kStripPartColor : kStripOrderColor;
        }
        previous = row;
    }
}
