#pragma once

#include "maps/map.h"

// Where λ comes near 0 for a reason the page can name: the border where the
// population begins to survive (f′(0) = 1; for the tent, where its chaos
// begins), a doubling point b_n, where the cycle of 2^(n−1) values gives way
// to one of 2^n, and r∞, where the doublings end: the edge of chaos.
struct Landmark {
    enum class Kind { None, Border, Doubling, End };
    Kind kind = Kind::None;
    int n = 0;  // b_n's n
    double rate = 0.0;
};

// Nearer than this to r, a landmark is named.
constexpr double kLandmarkReach = 0.01;

// The landmark of map `map` nearest `rate` within kLandmarkReach, or none.
[[nodiscard]] Landmark NearestLandmark(const Map& map, double rate);
