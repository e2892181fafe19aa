#pragma once

#include <array>
#include <vector>

#include "diagram/diagram_view.h"

// The Lyapunov exponent λ of the orbit from 0.5: the mean, over the
// diagram's plotted values, of ln |f′(x)| (for the logistic map
// ln |r · (1 − 2x)|), the rate at which nearby starts part (λ > 0) or draw
// together (λ < 0) per step.

// λ of map `map` at `rate` from its plotted `values`: the mean of ln |factor|
// over them, each factor the map's Slope, in double precision; −∞ when a factor
// is exactly 0.
template <typename F>
[[nodiscard]] double LyapunovOf(const Map& map, F rate, const DiagramValuesOf<F>& values);

// λ of map `map` at `rate`: LyapunovOf the diagram's plotted values there,
// stepped in the rate's number type F.
template <typename F>
[[nodiscard]] double Lyapunov(const Map& map, F rate);

// The same in double precision, over the plotted values of a zoomed view's
// column (DiagramColumnValues with `counts`).
[[nodiscard]] double LyapunovOf(const Map& map, double rate, const std::vector<double>& values);
[[nodiscard]] double Lyapunov(const Map& map, double rate, DiagramCounts counts);

// What λ says, as the page words it.
struct LyapunovSummary {
    // −∞; at most −kLyapunovEdge; nearer 0; at least kLyapunovEdge; λ of a
    // repelling fixed point that the orbit has landed on exactly (the
    // account's, LongRun::landedAt); no value, NaN, for an orbit that leaves
    // the map's x range (LongRun::leftAt)
    enum class Kind { Meets, Order, Edge, Chaos, Repels, Undefined };
    Kind kind = Kind::Meets;
    double lambda = 0.0;
    double growth = 0.0;  // e^λ: how much a small distance grows in a step
    // For chaos, round(ln(0.1 / 0.001) / λ): the steps in which λ predicts a
    // distance of 0.001 grows to 0.1; 0 otherwise.
    int twinSteps = 0;
};

// Below this size λ is the edge between order and chaos: over the 72 steps
// shown, nearby starts part or meet by at most e^(72 × 0.05) ≈ 37 times, so
// the pictures show neither plainly.
constexpr double kLyapunovEdge = 0.05;

[[nodiscard]] LyapunovSummary SummariseLyapunov(double lambda);

// The strip of λ under the diagram (kStripHeight rows), one column for each
// of its columns.
constexpr double kStripTop = 1.0;      // λ on row 0
constexpr double kStripBottom = -3.0;  // λ on the last row, and anything below
constexpr int kStripZeroRow = 49;      // the row of λ = 0

// The row of λ: trunc((1 − λ) / 4 × 199), the last row for λ ≤ −3 and −∞.
[[nodiscard]] int LyapunovRow(double lambda);
