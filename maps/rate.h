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

// A map's sweep of kSweepLength frames. Over the built-in ranges, r from 0
// to 4 and x from 0 to 1, it is the sweep above, in single precision, so that
// a typed map plays the built-in maps' own frames; over any other ranges,
// equal steps in double precision from r1 up to just under r2.
class FrameRates {
public:
    explicit FrameRates(const MapRanges& ranges);
    // The built-in sweep's frames.
    [[nodiscard]] bool Single() const { return single_; }
    // Frame `frame`'s rate, counted round the sweep.
    [[nodiscard]] Rate At(int frame) const;
    // `value` as a rate of this map: in single precision only where it is
    // exactly a single-precision frame's rate.
    [[nodiscard]] Rate Of(double value) const;
    // Whether `value` is exactly a frame's rate.
    [[nodiscard]] bool IsFrame(double value) const;
    // The frame whose rate is nearest `value`; of two as near, the lower.
    [[nodiscard]] int Nearest(double value) const;
    // The first frame whose rate lies above `value`, or kSweepLength when none does.
    [[nodiscard]] int Above(double value) const;

private:
    [[nodiscard]] double Stepped(int frame) const;
    bool single_ = true;
    double low_ = 0.0;
    double width_ = 4.0;
};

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
