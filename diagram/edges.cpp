/*
 * Finds the column nearest a rate by binary search, and gives the edge curves' values as n-th
 * iterates from the map's start.
 */
#include "diagram/edges.h"

#include "maps/iterate.h"

int DiagramColumnNearest(const DiagramView& view, double rate) {
    const auto at = [&view](int column) { return static_cast<double>(DiagramColumnRate(view, column)); };
    // A rate between the last column's and r2 also gives -1.
    if (rate < at(0) || rate > at(kDiagramWidth - 1)) {
        return -1;
    }
    // The columns' rates rise: the first at or above `rate`, or the one before.
    int lo = 0;
    int hi = kDiagramWidth - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (at(mid) < rate) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    // A tie goes to the lower column.
    return lo > 0 && rate - at(lo - 1) <= at(lo) - rate ? lo - 1 : lo;
}

float EdgeValue(const Map& map, float rate, int n) {
    return NthIterate(map, rate, static_cast<float>(map.OrbitStart()), n);
}

double EdgeValue(const Map& map, double rate, int n) { return NthIterate(map, rate, map.OrbitStart(), n); }
