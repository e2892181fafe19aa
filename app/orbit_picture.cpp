#include "app/orbit_picture.h"

#include <cmath>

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
