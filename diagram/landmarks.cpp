#include "diagram/landmarks.h"

#include <cmath>
#include <cstddef>

#include "diagram/period_doubling.h"

Landmark NearestLandmark(double rate, MapKind map) {
    Landmark nearest;
    double distance = kLandmarkReach;
    const auto consider = [&](Landmark::Kind kind, int n, double at) {
        if (std::fabs(at - rate) <= distance) {
            distance = std::fabs(at - rate);
            nearest = {kind, n, at};
        }
    };
    consider(Landmark::Kind::Border, 0, MapBorder(map));
    const PeriodDoubling& cascade = PeriodDoublingCascade(map);
    if (cascade.doubles) {
        for (int n = 1; n <= kLastDoubling; ++n) {
            consider(Landmark::Kind::Doubling, n, cascade.births[static_cast<std::size_t>(n)]);
        }
        consider(Landmark::Kind::End, 0, cascade.end);
    }
    return nearest;
}
