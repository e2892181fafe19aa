#pragma once

#include "maps/maps.h"

// The twin's distance from the orbit, |xₙ − yₙ|, against the step on a log
// scale: steps 0 to 72 across the orbit's columns, 10⁰ on the top row down
// to 10⁻⁸ on the bottom. Where nearby starts part, the distance climbs a
// straight line of slope λ / ln 10 a step until it is as large as the
// attractor; where they draw together, it falls.

constexpr double kDistanceDecades = 8.0;  // 10⁰ to 10⁻⁸

// The row of distance `d`: 0 for 1, the bottom row for 10⁻⁸, below it or 0.
[[nodiscard]] int DistanceRow(double d);

// How fast the distance changed, a step, from step 1 to step `last`, the
// last before it first passes 0.1 or falls below 10⁻⁶, where single
// precision's rounding takes over (at most step 72): the geometric mean of
// its factors, (d_last / d_1)^(1/(last − 1)). From step 1, because a start
// on the hump's top, where f′ = 0, meets its twin quadratically in the
// first step. None measured (last 0) where no two steps qualify.
struct DistanceSummary {
    int last = 0;
    double factor = 0.0;
};

// For the orbit from start `start` (thousandths) and its twin, at `rate`.
[[nodiscard]] DistanceSummary MeasureDistance(float rate, int start, MapKind map = MapKind::Logistic);

// Draws the distance view into the global screen's buffer, over what is
// there: grey lines at each power of ten, the line that λ predicts in
// orange from the distance at step 1 (none where λ = −∞ or the distance is
// below the picture), and the measured distance as a white polyline.
void DrawDistance(float rate, int start, MapKind map = MapKind::Logistic);
