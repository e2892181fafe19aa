#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "maps/map.h"
#include "maps/orbit.h"
#include "sdl/color.h"

// A map's orbit (maps/orbit.h) plotted as a polyline of kSegments segments
// across a kScreenWidth × kScreenHeight picture whose rows span the map's x
// range; the cobweb's pixels; and the colours of the frame's pictures.

constexpr int kScreenWidth = 721;  // 72 segments of 10 pixels end on column 720
constexpr int kScreenHeight = 720;
// The picture's last row. A value's pixel is its share of the way along its
// range times kPixelScale: down from the range's top on row 0 to its bottom on
// kBottomRow, or across the square pictures (the cobweb, the histogram).
constexpr int kBottomRow = kScreenHeight - 1;
constexpr double kPixelScale = kBottomRow;
constexpr int kSegmentWidth = 10;

constexpr CColor kBackgroundColor(0, 0, 0, 255);
constexpr CColor kLineColor(255, 255, 255, 255);
// The twin, and what stands out of a picture (a cut bar, a closed form,
// λ's prediction); the guides (the diagonal, f's curve, a scale's lines).
constexpr CColor kTwinColor(255, 160, 0, 255);
constexpr CColor kGuideColor(128, 128, 128, 255);

struct Segment {
    std::int32_t x1;
    std::int32_t y1;
    std::int32_t x2;
    std::int32_t y2;
};

// The segments of an orbit as drawn, up to kSegments: fewer when the orbit
// leaves the map's x range, whose last segment then ends on the picture's
// edge. (A container's own names, begin to back, so that it reads as one in
// a range-for and in the tests.)
struct OrbitPolyline {
    std::array<Segment, kSegments> segment{};
    std::size_t count = 0;
    // NOLINTBEGIN(readability-identifier-naming)
    [[nodiscard]] const Segment* begin() const { return segment.data(); }
    [[nodiscard]] const Segment* end() const { return segment.data() + count; }
    [[nodiscard]] std::size_t size() const { return count; }
    [[nodiscard]] const Segment& operator[](std::size_t k) const { return segment[k]; }
    [[nodiscard]] const Segment& back() const { return segment[count - 1]; }
    // NOLINTEND(readability-identifier-naming)
};

// The row of value v in the map's x range, x2 on row 0 and x1 on
// kBottomRow, for every picture of the orbit: unclipped, in double precision,
// for any finite v (below 0 above the range, past kBottomRow below it); and
// truncated, for v inside it. (A float widens to double exactly: one function
// serves both precisions.) Every value gets its row from this one expression,
// whether it ends a segment or starts the next, so consecutive segments
// always share a joint.
double ValueRowAt(const MapRanges& ranges, double v);
std::int32_t ValueRow(const MapRanges& ranges, double v);
// The column of value u in the cobweb's square of the map's x range.
std::int32_t CobwebColumn(const MapRanges& ranges, double u);

// The segments of the orbit for `rate` from `start`; segment k joins column
// 10k to 10k + 10. Where the orbit leaves the x range at step n to a finite
// value, segment n − 1 is cut where it meets the picture's top or bottom
// and is the last; to NaN or ∞, segment n − 1 is not drawn.
template <typename F>
OrbitPolyline OrbitSegments(const Map& map, F rate, F start);
template <typename F>
OrbitPolyline OrbitSegments(const Map& map, F rate) {
    return OrbitSegments(map, rate, static_cast<F>(map.OrbitStart()));
}
