#pragma once

#include <vector>

#include "maps/map.h"

// The n-th iterate fⁿ of a map, as the cobweb of fⁿ draws it, and where it
// meets the diagonal: the points of the cycles whose period divides n.

constexpr int kLongestIterate = 8;

// fⁿ(x), n steps of the map in the number type F: the staircase's own values.
template <typename F>
[[nodiscard]] F NthIterate(const Map& map, F rate, F x, int n);

// The points where fⁿ meets the diagonal that belong to cycles of least
// period `period`: `cycles` cycles of `period` points each.
struct DiagonalCycles {
    int period = 0;
    int cycles = 0;
    friend bool operator==(const DiagonalCycles& a, const DiagonalCycles& b) {
        return a.period == b.period && a.cycles == b.cycles;
    }
};

// Where fⁿ meets the diagonal over the map's x range at `rate`: how many points, and how
// they fall into cycles, by ascending period (1: f's own fixed points).
struct DiagonalMeetings {
    int points = 0;
    std::vector<DiagonalCycles> periods;
};

// Counted in double precision from the sign changes of fⁿ(x) − x on a grid
// of kDiagonalGrid intervals, each refined by bisection; where fⁿ(x) − x
// turns back towards 0 between grid points, the turn is refined too, so that
// two close crossings are both counted and a touch is counted once.
constexpr int kDiagonalGrid = 16384;
[[nodiscard]] DiagonalMeetings MeetDiagonal(const Map& map, double rate, int n);
