#pragma once

#include "diagram/diagram_view.h"

// The diagram's edges: the orbit of the hump's top, r ↦ fⁿ(½) for n = 1 to
// kEdgeCurves, as curves over the diagram. The chaotic bands end at them,
// and the dark lines inside the bands follow them. With them, a dotted line
// down the column of each band merging (diagram/windows.h), where the bands
// the edges bound join two by two.

constexpr int kEdgeCurves = 8;

// fⁿ(c) at `rate`, from the map's OrbitStart c (½ for the built-ins), in single precision as the orbit steps
// it, and in double precision as a zoomed view's edges do.
[[nodiscard]] float EdgeValue(const Map& map, float rate, int n);
[[nodiscard]] double EdgeValue(const Map& map, double rate, int n);

// The dotted lines: kMergingDot rows lit in each kMergingDots.
constexpr int kMergingDot = 2;
constexpr int kMergingDots = 6;

// The column of `view` whose rate lies nearest `rate`, or -1 if `rate` lies
// outside the view's columns.
[[nodiscard]] int DiagramColumnNearest(const DiagramView& view, double rate);
