#include "maps/orbit.h"

#include <algorithm>
#include <cmath>

float NextRate(float rate) {
    const float s = rate + kRateStep;
    return s > kRateLimit ? 0.0F : s;
}

const std::array<float, kSweepLength>& SweepRates() {
    static const std::array<float, kSweepLength> rates = [] {
        std::array<float, kSweepLength> table{};
        for (std::size_t k = 1; k < table.size(); ++k) {
            table[k] = NextRate(table[k - 1]);
        }
        return table;
    }();
    return rates;
}

float SweepRate(int frame) {
    const int wrapped = ((frame % kSweepLength) + kSweepLength) % kSweepLength;
    return SweepRates()[static_cast<std::size_t>(wrapped)];
}

int NearestSweepFrame(double rate) {
    const std::array<float, kSweepLength>& rates = SweepRates();
    // The first frame at or above `rate`, then whichever of it and the one
    // before is nearer.
    const auto above =
        static_cast<int>(std::lower_bound(rates.begin(), rates.end(), rate,
                                          [](float r, double v) { return static_cast<double>(r) < v; }) -
                         rates.begin());
    if (above == 0) {
        return 0;
    }
    if (above == kSweepLength) {
        return kSweepLength - 1;
    }
    const auto rateOf = [&rates](int k) { return static_cast<double>(rates[static_cast<std::size_t>(k)]); };
    return rate - rateOf(above - 1) <= rateOf(above) - rate ? above - 1 : above;
}

int FrameAbove(double rate) {
    const std::array<float, kSweepLength>& rates = SweepRates();
    return static_cast<int>(std::upper_bound(rates.begin(), rates.end(), rate,
                                             [](double v, float r) { return v < static_cast<double>(r); }) -
                            rates.begin());
}

template <typename F>
OrbitOf<F> Orbit(const Map& map, F rate, F start) {
    return WithMap(map, [rate, start](const auto& kernel) {
        OrbitOf<F> x{};
        x[0] = start;
        for (std::size_t k = 1; k < x.size(); ++k) {
            x[k] = kernel.Step(rate, x[k - 1]);
        }
        return x;
    });
}
template OrbitOf<float> Orbit(const Map& map, float rate, float start);
template OrbitOf<double> Orbit(const Map& map, double rate, double start);

float StartValue(int thousandths) { return static_cast<float>(thousandths / 1000.0); }

int TwinStart(int thousandths) { return thousandths == kLastStart ? thousandths - 1 : thousandths + 1; }

namespace {
constexpr double kCobwebScale = kScreenHeight - 1;
}  // namespace

std::int32_t CobwebColumn(const MapRanges& ranges, double u) {
    return static_cast<std::int32_t>((u - ranges.x1) / (ranges.x2 - ranges.x1) * kCobwebScale);
}

double CobwebRowAt(const MapRanges& ranges, double v) {
    return (ranges.x2 - v) / (ranges.x2 - ranges.x1) * kCobwebScale;
}

std::int32_t CobwebRow(const MapRanges& ranges, double v) {
    return static_cast<std::int32_t>(CobwebRowAt(ranges, v));
}

// Every orbit value gets its row from this one expression, whether it ends a
// segment or starts the next, so consecutive segments always share a joint.
std::int32_t OrbitRow(const MapRanges& ranges, double v) {
    constexpr double kVerticalScale = kScreenHeight - 1;
    return static_cast<std::int32_t>((ranges.x2 - v) / (ranges.x2 - ranges.x1) * kVerticalScale);
}

template <typename F>
OrbitPolyline OrbitSegments(const Map& map, F rate, F start) {
    constexpr double kVerticalScale = kScreenHeight - 1;
    const MapRanges& ranges = map.Ranges();
    const OrbitOf<F> x = Orbit(map, rate, start);
    const int leaves = OrbitLeaves(ranges, x);
    OrbitPolyline segments;
    if (leaves == 0 && !InRange(ranges, static_cast<double>(x[0]))) {
        return segments;  // (a start outside the range: nothing to draw)
    }
    std::int32_t row = OrbitRow(ranges, x[0]);
    for (std::size_t k = 0; k < segments.segment.size(); ++k) {
        const auto column = static_cast<std::int32_t>(k) * kSegmentWidth;
        const auto next = static_cast<double>(x[k + 1]);
        if (leaves != 0 && static_cast<int>(k) + 1 == leaves) {
            if (std::isfinite(next)) {
                // To the top or bottom row, where the line towards the value meets it.
                const double to = (ranges.x2 - next) / (ranges.x2 - ranges.x1) * kVerticalScale;
                const double edge = next > ranges.x2 ? 0.0 : kVerticalScale;
                const double share = (edge - row) / (to - row);
                const auto reach = static_cast<std::int32_t>(share * kSegmentWidth);
                segments.segment[k] = {column, row, column + reach, static_cast<std::int32_t>(edge)};
                segments.count = k + 1;
            }
            return segments;
        }
        const std::int32_t nextRow = OrbitRow(ranges, next);
        segments.segment[k] = {column, row, column + kSegmentWidth, nextRow};
        segments.count = k + 1;
        row = nextRow;
    }
    return segments;
}
template OrbitPolyline OrbitSegments(const Map& map, float rate, float start);
template OrbitPolyline OrbitSegments(const Map& map, double rate, double start);
