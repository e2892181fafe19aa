#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "maps/map.h"
#include "maps/orbit.h"

// The bifurcation diagram, of every rate: each column stands for a
// growth rate, and lights the rows of the values that the orbit from 0.5
// keeps visiting there once it has settled. The whole diagram, whose columns are
// the sweep's frames, uses the frames' own single-precision step, and its
// values land on the orbit's rows; every zoomed view is computed in double
// precision, with a warm-up and a count of plotted values chosen from its
// width (DiagramViewCounts).

constexpr int kDiagramWidth = 1000;
constexpr int kDiagramHeight = 720;
// The strip of the Lyapunov exponent beneath it (diagram/lyapunov.h), and the
// picture of both.
constexpr int kStripHeight = 200;
constexpr int kDiagramPictureHeight = kDiagramHeight + kStripHeight;
constexpr int kDiagramWarmUp = 1000;   // values computed and not plotted
constexpr int kDiagramPlotted = 1000;  // values plotted after them
// No view is narrower than this, in r or in x: its 1,000 columns lie a few
// doubles apart near r = 4 (an ulp there is 4.4e-16).
constexpr double kDiagramNarrowest = 1e-12;
// The most values a zoomed view's column computes before it plots, and plots.
constexpr int kDiagramDeepestWarmUp = 1 << 18;
constexpr int kDiagramMostPlotted = 1 << 16;

// The plotted values of a column, in the number type its rate is stepped in.
template <typename F>
using DiagramValuesOf = std::array<F, kDiagramPlotted>;
using DiagramValues = DiagramValuesOf<float>;

// The rates r1 to r2 across the map, and the values x1 (bottom row) to x2
// (top row). The whole diagram is [0, 4] × [0, 1], with the sweep's own rates.
struct DiagramView {
    double r1 = 0.0;
    double r2 = 4.0;
    double x1 = 0.0;
    double x2 = 1.0;
};

// The sweep's view, [0, 4] × [0, 1], whose columns are the sweep's frames:
// the built-in maps' whole view.
[[nodiscard]] bool IsWholeDiagram(const DiagramView& view);

// A map's whole view: its r range × its x range.
[[nodiscard]] inline DiagramView WholeView(const Map& map) {
    const MapRanges& ranges = map.Ranges();
    return {ranges.r1, ranges.r2, ranges.x1, ranges.x2};
}

// Inside the map's whole view, not empty, and not narrower than kDiagramNarrowest.
[[nodiscard]] bool IsValidDiagramView(const Map& map, const DiagramView& view);

// How many values a column of `view` steps before it plots (warmUp), and
// plots. The whole diagram's are kDiagramWarmUp and kDiagramPlotted. A zoomed view's grow
// with its depth: near the end of the cascade a view δ times narrower in r
// holds cycles twice as long, and transients die more slowly, so the warm-up
// is 4·(R / (r2 − r1))^(ln 2 / ln δ) values, R the map's r range's width; a
// view |α| times narrower in x shows branches that the orbit visits half as
// often, so the plotted values are 1,000·(X / (x2 − x1))^(ln 2 / ln |α|), X
// its x range's width; each at least 1,000, at most
// kDiagramDeepestWarmUp and kDiagramMostPlotted, the plotted in whole eights.
struct DiagramCounts {
    int warmUp = kDiagramWarmUp;
    int plotted = kDiagramPlotted;
};
[[nodiscard]] DiagramCounts DiagramViewCounts(const Map& map, const DiagramView& view);

// The rate of column `column`: on the whole diagram, that of sweep frame
// 2 × column (a float); on a zoomed view, r1 + (r2 − r1) × column / kDiagramWidth
// in double precision.
[[nodiscard]] double DiagramColumnRate(const DiagramView& view, int column);

// The row of value `x` in `view`, unclipped: x2 on row 0, x1 on the last
// row, kDiagramHeight − 1. In any number type T with a double's arithmetic (a
// double, or lanes of them: maps/lanes.h). Where kDivide is false, for a view
// whose height is 1 (every view of all the values), the division is left
// out, as dividing by 1 is exact. (Inline: the diagram's columns plot a
// million values through it.)
constexpr double kDiagramRowScale = kDiagramHeight - 1;
template <bool kDivide = true, typename T>
[[nodiscard]] inline T DiagramRowAt(const DiagramView& view, T x) {
    T row = view.x2 - x;
    if constexpr (kDivide) {
        row = row / (view.x2 - view.x1);
    }
    return row * kDiagramRowScale;
}

// The row of value `x` in `view`, or -1 when it lies outside the view's
// values. On the whole diagram it is the orbit's row of `x`.
[[nodiscard]] inline int DiagramRow(const DiagramView& view, double x) {
    if (!(x >= view.x1 && x <= view.x2)) {
        return -1;
    }
    return static_cast<int>(DiagramRowAt(view, x));
}

// The plotted values of map `map` for `rate`: those after the warm-up, from
// the map's OrbitStart (½ for the built-ins) or `start`, stepped in the rate's number type F.
template <typename F>
[[nodiscard]] DiagramValuesOf<F> DiagramColumnValues(const Map& map, F rate, F start);
template <typename F>
[[nodiscard]] DiagramValuesOf<F> DiagramColumnValues(const Map& map, F rate) {
    return DiagramColumnValues(map, rate, static_cast<F>(map.OrbitStart()));
}

// The plotted values of map `map` at `rate` in a zoomed view in double
// precision, as many after as many of a warm-up as `counts` says, from its OrbitStart.
[[nodiscard]] std::vector<double> DiagramColumnValues(const Map& map, double rate, DiagramCounts counts);
