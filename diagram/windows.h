#pragma once

#include <string>
#include <vector>

#include "maps/map.h"

// The periodic windows of a one-humped map in the order every such map
// passes through them as r grows (Metropolis, Stein and Stein's universal
// order, the U-sequence): each superstable cycle through ½ named by its word,
// R where the orbit of ½ lies right of ½ and L where it lies left, with the
// rate where it is superstable, where its window opens and where the cycle
// first doubles. And the band mergings past the cascade's end, where the
// chaotic bands join two by two.

// The windows' periods: every window of period 3 to 7, and the cascade's
// cycles of period 2, 4 and 8 (R, RLR, RLRRRLR) among them.
constexpr int kShortestWindow = 3;
constexpr int kLongestWindow = 7;
// The cascade's cycles in the table: periods 2 ... 2^kCascadeWindows.
constexpr int kCascadeWindows = 3;
// Band mergings k = 1 ... kBandMergings: 2^k bands into 2^(k−1).
constexpr int kBandMergings = 6;

struct PeriodicWindow {
    // The sides of ½ of f(½) ... f^(p−1)(½) at the superstable rate: "RL".
    std::string word;
    int period = 0;
    // Where f^p(½) = ½, in double precision.
    double superstable = 0.0;
    // Where the window opens: for a cycle born in a tangent bifurcation, where
    // f^p(x) = x and (f^p)'(x) = 1; for one born by doubling (bornByDoubling),
    // its parent's first doubling.
    double onset = 0.0;
    bool bornByDoubling = false;
    // Where the cycle's multiplier reaches −1 and it gives way to the
    // 2p-cycle.
    double doubling = 0.0;
};

// The windows of map `map` in the order of their superstable rates, which
// is the universal order; none for the tent, whose cycles all repel.
// Computed on the first call for the map.
[[nodiscard]] const std::vector<PeriodicWindow>& PeriodicWindows(const Map& map);

// The band-merging rates M_1 > M_2 > ... > M_kBandMergings of map `map`, at
// index k − 1: past M_k the 2^k chaotic bands have joined into 2^(k−1), where
// f^(2^k + 1)(½) lands on the unstable 2^(k−1)-cycle (M_1: f³(½) is the
// fixed point). None for a map without a cascade (the tent). Computed on the
// first call for the map.
[[nodiscard]] const std::vector<double>& BandMergings(const Map& map);
