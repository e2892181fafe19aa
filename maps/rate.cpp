/*
 * Decides whether a rate is stepped in single or double precision, and converts between rates and
 * sweep frames. FrameRates fixes single_ at construction: when it is set, lookups defer to the
 * shared sweep table, otherwise they use the evenly spaced doubles of Stepped.
 */
#include "maps/rate.h"

#include <algorithm>
#include <cmath>

#include "maps/orbit.h"

Rate FrameRate(int frame) { return {static_cast<double>(SweepRate(frame)), true}; }

// Only an exact match counts: the double 0.002 differs from frame 1's widened 0.002F, so it is
// stepped in double precision.
Rate AnyRate(double value) {
    const int frame = NearestSweepFrame(value);
    return {value, static_cast<double>(SweepRate(frame)) == value};
}

FrameRates::FrameRates(const MapRanges& ranges)
    : single_(ranges.r1 == 0.0 && ranges.r2 == 4.0 && ranges.x1 == 0.0 && ranges.x2 == 1.0),
      low_(ranges.r1),
      width_(ranges.r2 - ranges.r1) {}

// (so that frame 2c is exactly the rate of a whole diagram's column c, DiagramColumnRate)
double FrameRates::Stepped(int frame) const { return low_ + width_ * frame / kSweepLength; }

Rate FrameRates::At(int frame) const {
    if (single_) {
        return FrameRate(frame);
    }
    return {Stepped(((frame % kSweepLength) + kSweepLength) % kSweepLength), false};
}

Rate FrameRates::Of(double value) const { return single_ ? AnyRate(value) : Rate{value, false}; }

bool FrameRates::IsFrame(double value) const { return At(Nearest(value)).value == value; }

int FrameRates::Nearest(double value) const {
    if (single_) {
        return NearestSweepFrame(value);
    }
    // The step below `value` and its neighbours, ascending, so that of two
    // as near the lower is kept.
    const double steps = std::floor((value - low_) / width_ * kSweepLength);
    // Clamped before the cast, so that far-off values fit an int. With rates from 1 to 3, 1.4996
    // gives 499, and its neighbour 500 (rate 1.5) wins below.
    const int below = static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(kSweepLength - 1)));
    int best = -1;
    for (const int frame : {below - 1, below, below + 1}) {
        if (frame >= 0 && frame < kSweepLength &&
            (best < 0 || std::fabs(Stepped(frame) - value) < std::fabs(Stepped(best) - value))) {
            best = frame;
        }
    }
    return best;
}

int FrameRates::Above(double value) const {
    if (single_) {
        return FrameAbove(value);
    }
    // Nearest may land on either side of value, so the search backs down first, then climbs past
    // rates equal to it or below.
    int frame = Nearest(value);
    while (frame > 0 && Stepped(frame - 1) > value) {
        --frame;
    }
    while (frame < kSweepLength && Stepped(frame) <= value) {
        ++frame;
    }
    return frame;
}
