#pragma once

#include "maps/map.h"

// The twin's distance from the orbit, |xₙ − yₙ|, against the step on a log
// scale: steps 0 to 72 across the orbit's columns, 10⁰ on the top row down
// to 10⁻⁸ on the bottom. Where nearby starts part, the distance climbs a
// straight line of slope λ / ln 10 a step until it is as large as the
// attractor; where they draw together, it falls.

constexpr double kDistanceDecades = 8.0;  // 10⁰ to 10⁻⁸

// The row of distance `d`: 0 for 1, the bottom row for 10⁻⁸, below it or 0.
[[nodiscard]] int DistanceRow(double d);

// What the distance does over the 72 steps, measured where λ applies, and
// told only as λ's sign allows:
// - Grows (λ at least the edge, 0.05): from step 1 (a start on the hump's
//   top, where f′ = 0, meets its twin quadratically in the first step) to
//   `last`, the last step before it first passes 0.1 or falls below 10⁻⁶,
//   where single precision's rounding takes over: the geometric mean of its
//   factors, `factor`, above 1.
// - Shrinks (λ at most −0.05): the same over the whole periods of the cycle
//   that end at the last step above 10⁻⁶, in the later half of the steps
//   from step 1 to it, once the orbit has settled: `factor` below 1; and
//   `below`, the first step at which the distance is under 10⁻⁸, if any.
// - Falls (λ at most −0.05): no whole period to measure, but the distance
//   is under 10⁻⁸ from step `below` on.
// - PartsWhileSettling (λ at most −0.05): the twins part, by a factor
//   above 1 a step, while the orbit settles: λ draws them together only
//   once it has.
// - Slow (λ within 0.05 of 0): neither grows nor shrinks plainly.
// - None: nothing to measure.
struct DistanceSummary {
    enum class Says { None, Grows, Shrinks, Falls, PartsWhileSettling, Slow };
    Says says = Says::None;
    int first = 0;
    int last = 0;
    int below = 0;
    double factor = 0.0;
};

// For the orbit from start `startThousandths` and its twin, at `rate`,
// whose λ is `lambda` and whose long run has period `period` (0 for chaos).
// The orbits are stepped in the rate's number type F.
template <typename F>
[[nodiscard]] DistanceSummary MeasureDistance(F rate, int startThousandths, const Map& map, double lambda,
                                              int period);

// Draws the distance view into the global screen's buffer, over what is
// there: grey lines at each power of ten, the line that λ predicts in
// orange from the distance at step 1 (none where λ = −∞ or the distance is
// below the picture), and the measured distance as a white polyline.
template <typename F>
void DrawDistance(F rate, int startThousandths, const Map& map);
