#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "maps/map.h"
#include "sdl/color.h"

// A map's orbit (for the logistic map x <- r·x·(1 − x), from x = 0.5),
// plotted as a polyline of kSegments segments across a kScreenWidth ×
// kScreenHeight picture whose rows span the map's x range.

constexpr int kScreenWidth = 721;  // 72 segments of 10 pixels end on column 720
constexpr int kScreenHeight = 720;
constexpr int kSegments = 72;
constexpr int kSegmentWidth = 10;
constexpr float kInitialOrbitValue = 0.5F;  // the built-in maps' top (Map::OrbitStart)
constexpr float kRateStep = 0.002F;
constexpr float kRateLimit = 4.0F;
// Frames in one sweep of the rate, 0 to just under the limit: what stepping
// by kRateStep in single precision comes to.
constexpr int kSweepLength = 2000;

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
// edge.
struct OrbitPolyline {
    std::array<Segment, kSegments> segment{};
    std::size_t count = 0;
    [[nodiscard]] const Segment* begin() const { return segment.data(); }
    [[nodiscard]] const Segment* end() const { return segment.data() + count; }
    [[nodiscard]] std::size_t size() const { return count; }
    [[nodiscard]] const Segment& operator[](std::size_t k) const { return segment[k]; }
    [[nodiscard]] const Segment& back() const { return segment[count - 1]; }
};
// x0 = 0.5, x1, ..., x72 in single precision, as the polyline joins them.
constexpr std::size_t kOrbitLength = 73;
static_assert(kOrbitLength == kSegments + 1, "a value at each end of every segment");
template <typename F>
using OrbitOf = std::array<F, kOrbitLength>;
using OrbitValues = OrbitOf<float>;

// The growth rate after `rate`: one step up, back to 0 once past the limit.
float NextRate(float rate);

// The rate of each sweep frame: NextRate applied `frame` times from 0, so
// that it is exactly the rate the loop reaches.
const std::array<float, kSweepLength>& SweepRates();

// The rate of sweep frame `frame`, counted round the sweep (frame 2000 is
// frame 0 again, frame -1 the last).
float SweepRate(int frame);

// The sweep frame whose rate is nearest `rate`; of two as near, the lower.
int NearestSweepFrame(double rate);

// The first sweep frame whose rate lies above `rate`, or kSweepLength when
// none does.
int FrameAbove(double rate);

// Starts are written in thousandths, 1 to 999, as the page's slider has them.
constexpr int kDefaultStart = 500;
constexpr int kLastStart = 999;

// Start `thousandths` as the orbit's single-precision x0.
float StartValue(int thousandths);

// The twin's start: one thousandth more, or one less from the last start.
int TwinStart(int thousandths);

// The pixel of point (u, v) of the square of the map's x range in the
// cobweb, for u and v inside it. (A float widens to double exactly: one
// function serves both precisions.)
std::int32_t CobwebColumn(const MapRanges& ranges, double u);
std::int32_t CobwebRow(const MapRanges& ranges, double v);
// The same rows unclipped, in double precision, for any finite v: below 0
// above the range, past kScreenHeight − 1 below it.
double CobwebRowAt(const MapRanges& ranges, double v);

// Whether `v` lies in the map's x range (no NaN nor ∞ does).
[[nodiscard]] inline bool InRange(const MapRanges& ranges, double v) {
    return v >= ranges.x1 && v <= ranges.x2;
}

// The first step n at which orbit `x` lies outside the map's x range or is
// no finite number, after which it is not drawn; 0 if it stays.
template <typename F>
[[nodiscard]] int OrbitLeaves(const MapRanges& ranges, const OrbitOf<F>& x) {
    for (std::size_t n = 0; n < x.size(); ++n) {
        if (!InRange(ranges, static_cast<double>(x[n]))) {
            return static_cast<int>(n);
        }
    }
    return 0;
}

// The orbit for `rate`, from `start`, stepped in the number type F: float
// for the sweep's frames, double for any other rate.
template <typename F>
OrbitOf<F> Orbit(const Map& map, F rate, F start);
// The same from the map's OrbitStart (½ for the built-ins).
template <typename F>
OrbitOf<F> Orbit(const Map& map, F rate) {
    return Orbit(map, rate, static_cast<F>(map.OrbitStart()));
}

// Row of orbit value v in the map's x range: x2 on row 0, x1 on row 719.
std::int32_t OrbitRow(const MapRanges& ranges, double v);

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
