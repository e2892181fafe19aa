#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "maps/map.h"

// A map's orbit (for the logistic map x <- r·x·(1 − x), from x = 0.5) over
// kSegments steps, and the sweep of the rate that the animation runs through.
// Numbers only: the picture of an orbit is app/orbit_picture.h's.

constexpr int kSegments = 72;
constexpr float kInitialOrbitValue = 0.5F;  // the built-in maps' top (Map::OrbitStart)
constexpr float kRateStep = 0.002F;
constexpr float kRateLimit = 4.0F;
// Frames in one sweep of the rate, 0 to just under the limit: what stepping
// by kRateStep in single precision comes to.
constexpr int kSweepLength = 2000;

// x0 = 0.5, x1, ..., x72 in single precision, as the picture's polyline joins them.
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

// Whether each of the last `count` of `values` lies within `within` of the
// value `period` steps before it, in double precision: whether the orbit
// repeats every `period` steps, as near as a picture's row can tell.
template <typename Values>
[[nodiscard]] bool RepeatsEvery(const Values& values, std::size_t period, std::size_t count, double within) {
    for (std::size_t i = values.size() - count; i < values.size(); ++i) {
        if (std::fabs(static_cast<double>(values[i]) - static_cast<double>(values[i - period])) > within) {
            return false;
        }
    }
    return true;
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
