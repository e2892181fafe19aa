/*
 * Offers the map's border, doubling points and cascade end in turn to one search that keeps the
 * closest to a rate.
 */
#include "diagram/landmarks.h"

#include <cmath>
#include <cstddef>

#include "diagram/period_doubling.h"

Landmark NearestLandmark(const Map& map, double rate) {
    Landmark nearest;
    double distance = kLandmarkReach;
    const auto consider = [&](Landmark::Kind kind, int n, double at) {
        // The limit shrinks with each hit, so one pass is enough; on a tie the later candidate
        // wins, the end over a doubling.
        if (std::fabs(at - rate) <= distance) {
            distance = std::fabs(at - rate);
            nearest = {kind, n, at};
        }
    };
    if (const std::optional<double> border = map.Border()) {
        consider(Landmark::Kind::Border, 0, *border);
    }
    const PeriodDoubling& cascade = PeriodDoublingCascade(map);
    if (cascade.doubles) {
        for (int n = 1; n <= kLastDoubling; ++n) {
            consider(Landmark::Kind::Doubling, n, cascade.births[static_cast<std::size_t>(n)]);
        }
        consider(Landmark::Kind::End, 0, cascade.end);
    }
    return nearest;
}
