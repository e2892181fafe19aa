#pragma once

#include <vector>

#include "app/orbit_picture.h"
#include "maps/orbit.h"

// What the orbit drawn for a rate does over its last values, to the
// precision of the picture: one pixel row. The page puts it into words.
struct OrbitSummary {
    enum class Kind {
        Settles,    // on one value: `values` holds x72
        Cycle,      // through `period` values (2 to 12), ascending in `values`
        Unsettled,  // `values` holds the least and the greatest of x61 ... x72
    };
    Kind kind = Kind::Unsettled;
    int period = 0;              // 1 for Settles, 0 for Unsettled
    std::vector<double> values;  // in the rate's number type, widened
};

// One pixel row of the picture, in orbit values: values nearer than this
// are told as one.
constexpr double kOrbitRowHeight = 1.0 / kPixelScale;

// The longest cycle told, and how many of the orbit's last values must repeat.
constexpr int kMaxCyclePeriod = 12;

// The smallest p (1 to 12) with |x_i - x_(i-p)| <= 1/719 for i = 61 ... 72,
// over the orbit from `start` that the frame of `rate` draws, in the rate's
// number type F.
template <typename F>
OrbitSummary SummariseOrbit(F rate, F start, const Map& map);
