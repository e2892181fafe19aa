#include "app/orbit_picture.h"

#include <cmath>

std::int32_t CobwebColumn(const MapRanges& ranges, double u) {
    return static_cast<std::int32_t>((u - ranges.x1) / (ranges.x2 - ranges.x1) * kPixelScale);
}

double ValueRowAt(const MapRanges& ranges, double v) {
    return (ranges.x2 - v) / (ranges.x2 - ranges.x1) * kPixelScale;
}

std::int32_t ValueRow(const MapRanges& ranges, double v) {
    return static_cast<std::int32_t>(ValueRowAt(ranges, v));
}

template <typename F>
OrbitPolyline OrbitSegments(const Map& map, F rate, F start) {
    const MapRanges& ranges = map.Ranges();
    const OrbitOf<F> x = Orbit(map, rate, start);
    const int leaves = OrbitLeaves(ranges, x);
    OrbitPolyline segments;
    if (leaves == 0 && !InRange(ranges, static_cast<double>(x[0]))) {
        return segments;  // (a start outside the range: nothing to draw)
    }
    std::int32_t row = ValueRow(ranges, x[0]);
    for (std::size_t k = 0; k < segments.segment.size(); ++k) {
        const auto column = static_cast<std::int32_t>(k) * kSegmentWidth;
        const auto next = static_cast<double>(x[k + 1]);
        if (leaves != 0 && static_cast<int>(k) + 1 == leaves) {
            if (std::isfinite(next)) {
                // To the top or bottom row, where the line towards the value meets it.
                const double to = ValueRowAt(ranges, next);
                const double edge = next > ranges.x2 ? 0.0 : kPixelScale;
                const double share = (edge - row) / (to - row);
                const auto reach = static_cast<std::int32_t>(share * kSegmentWidth);
                segments.segment[k] = {column, row, column + reach, static_cast<std::int32_t>(edge)};
                segments.count = k + 1;
            }
            return segments;
        }
        const std::int32_t nextRow = ValueRow(ranges, next);
        segments.segment[k] = {column, row, column + kSegmentWidth, nextRow};
        segments.count = k + 1;
        row = nextRow;
    }
    return segments;
}
template OrbitPolyline OrbitSegments(const Map& map, float rate, float start);
template OrbitPolyline OrbitSegments(const Map& map, double rate, double start);
