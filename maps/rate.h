#pragma once

#include <type_traits>

#include "maps/map.h"
#include "maps/orbit.h"

// The rate a frame, an orbit or an account is made for: one of the sweep's
// rates, which are stepped in single precision as the frames always have
// been, or any other, stepped in double precision throughout, so that a rate
// between two frames, or a deep view's column, is told apart from its
// neighbours.
struct Rate {
    double value = 0.0;
    bool single = true;
    friend bool operator==(const Rate& a, const Rate& b) {
        return a.value == b.value && a.single == b.single;
    }
    friend bool operator!=(const Rate& a, const Rate& b) { return !(a == b); }
};

// Sweep frame `frame`'s rate, counted round the sweep.
[[nodiscard]] Rate FrameRate(int frame);

// `value` as a rate: a sweep frame's when it is exactly that frame's
// single-precision rate, else stepped in double precision.
[[nodiscard]] Rate AnyRate(double value);

// Calls `use` with the rate as the number type it is stepped in: a float
// for a sweep frame's, a double for any other.
template <typename Use>
decltype(auto) WithPrecision(Rate rate, Use&& use) {
    if (rate.single) {
        return use(static_cast<float>(rate.value));
    }
    return use(rate.value);
}

// A start given in thousandths of the map's x range as number type F: on
// [0, 1] in single precision the frames' own start values (StartValue), in
// double the nearest double.
template <typename F>
[[nodiscard]] F StartOf(const MapRanges& ranges, int thousandths) {
    static_assert(std::is_floating_point_v<F>, "a number type");
    return static_cast<F>(ranges.x1 + (ranges.x2 - ranges.x1) * (thousandths / 1000.0));
}

// The orbit at `rate` from start `thousandths` (as StartOf places it), and
// its twin's from TwinStart, both stepped in F.
template <typename F>
struct OrbitAndTwin {
    OrbitOf<F> orbit;
    OrbitOf<F> twin;
};
template <typename F>
[[nodiscard]] OrbitAndTwin<F> OrbitAndTwinOf(const Map& map, F rate, int thousandths) {
    return {Orbit(map, rate, StartOf<F>(map.Ranges(), thousandths)),
            Orbit(map, rate, StartOf<F>(map.Ranges(), TwinStart(thousandths)))};
}
