#pragma once

#include <array>
#include <vector>

#include "diagram/rate_map.h"
#include "sdl/color.h"

// The diagram's columns computed together: each column's orbit from 0.5, its
// plotted values counted onto the view's rows and shaded, and its Lyapunov
// exponent from the same values, in one pass over the columns.

// Draws the diagram of map `map` in `view`, whose columns stand at `rates`,
// into `pixels` (row-major, kMapWidth × kMapHeight, every pixel written), and
// returns the exponent of each column, as Lyapunov() defines it (to within
// 1e-9).
[[nodiscard]] std::array<double, kMapWidth> DrawMapColumns(const MapView& view,
                                                           const std::array<float, kMapWidth>& rates,
                                                           CColor* pixels, MapKind map = MapKind::Logistic);

// The same for a zoomed view whose columns stand at the double `rates`, in
// double precision, with the warm-up and plotted values of MapViewCounts.
[[nodiscard]] std::array<double, kMapWidth> DrawMapColumns(const MapView& view,
                                                           const std::array<double, kMapWidth>& rates,
                                                           CColor* pixels, MapKind map = MapKind::Logistic);

// The diagram of map `map` in `view` with its strip of λ beneath, row-major, kMapWidth ×
// kMapPictureHeight. On the map's kMapHeight rows: black where no value
// lands, grey to white where values do, brighter where more land; on the
// strip's, each column's λ from the same values.
[[nodiscard]] std::vector<CColor> DrawMap(const MapView& view, MapKind map = MapKind::Logistic);

// The same into `pixels`, which is sized to fit; a buffer that already fits
// is written over in place, so that a new view costs no allocation. With
// `edges`, the diagram's edges (diagram/edges.h) are drawn over it.
void DrawMap(const MapView& view, std::vector<CColor>& pixels, MapKind map = MapKind::Logistic,
             bool edges = false);

// The same with each pixel's bytes in memory red, green, blue, alpha (a
// CColor's are blue, green, red, alpha): as a canvas's ImageData holds them,
// so that the page shows them without a copy.
void DrawMapAsRgba(const MapView& view, std::vector<CColor>& pixels, MapKind map = MapKind::Logistic,
                   bool edges = false);
