#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "maps/maps.h"
#include "maps/orbit.h"
#include "sdl/color.h"

// The map of every rate (the bifurcation diagram): each column stands for a
// growth rate, and lights the rows of the values that the orbit from 0.5
// keeps visiting there once it has settled. Values use the frames' own
// single-precision step, and land on the orbit's rows.

constexpr int kMapWidth = 1000;
constexpr int kMapHeight = 720;
// The strip of the Lyapunov exponent beneath it (diagram/lyapunov.h), and the
// picture of both.
constexpr int kStripHeight = 200;
constexpr int kMapPictureHeight = kMapHeight + kStripHeight;
constexpr int kMapWarmUp = 1000;   // values computed and not plotted
constexpr int kMapPlotted = 1000;  // values plotted after them
// No view is narrower than this share of the whole, in either direction.
constexpr double kMapNarrowest = 1.0 / 65536.0;

// The plotted values of a column, in the number type its rate is stepped in.
template <typename F>
using MapValuesOf = std::array<F, kMapPlotted>;
using MapValues = MapValuesOf<float>;

// The rates r1 to r2 across the map, and the values x1 (bottom row) to x2
// (top row). The whole map is [0, 4] × [0, 1], with the sweep's own rates.
struct MapView {
    double r1 = 0.0;
    double r2 = 4.0;
    double x1 = 0.0;
    double x2 = 1.0;
};

[[nodiscard]] bool IsWholeMap(const MapView& view);

// Inside [0, 4] × [0, 1], not empty, and not narrower than kMapNarrowest.
[[nodiscard]] bool IsValidMapView(const MapView& view);

// The rate of column `column`: on the whole map, that of sweep frame
// 2 × column; on a zoomed view, r1 + (r2 − r1) × column / kMapWidth in
// double precision, rounded to single.
[[nodiscard]] float MapColumnRate(const MapView& view, int column);

// The row of value `v` in `view`, or -1 when it lies outside the view's
// values. On the whole map it is the orbit's row of `v`. (Inline: the
// diagram's columns plot a million values through it.)
[[nodiscard]] inline int MapRow(const MapView& view, float v) {
    constexpr double kRowScale = kMapHeight - 1;
    const auto x = static_cast<double>(v);
    if (!(x >= view.x1 && x <= view.x2)) {
        return -1;
    }
    return static_cast<int>((view.x2 - x) / (view.x2 - view.x1) * kRowScale);
}

// The plotted values of map `map` for `rate`: those after the warm-up, from
// x = 0.5 (or `start`), stepped in the rate's number type F.
template <typename F>
[[nodiscard]] MapValuesOf<F> MapColumnValues(F rate, MapKind map = MapKind::Logistic,
                                             F start = F(kInitialOrbitValue));

// The grey of a pixel that `hits` plotted values land on: black for none,
// each channel at least 64 for one, never darker for more.
[[nodiscard]] CColor MapShade(std::uint16_t hits);
