#pragma once

#include <vector>

#include "diagram/diagram_view.h"
#include "diagram/long_run.h"
#include "maps/map.h"
#include "maps/rate.h"

// What the diagram says of the view shown: its runs in words, and the sweep
// frame that stands for a rate inside it.

// The runs of `view` that share a kind: on the whole diagram the sweep's frames
// (WholeDiagramRuns); on a zoomed one its own columns, each at its rate
// DiagramColumnRate(view, column), so that firstFrame and lastFrame hold columns.
[[nodiscard]] std::vector<DiagramRun> ViewDiagramRuns(const Map& map, const DiagramView& view);

// The frame of `rates` whose rate lies inside the view's rates [r1, r2]
// nearest `rate`, the lower of two as near; -1 when no frame lies inside.
[[nodiscard]] int NearestFrameInView(const FrameRates& rates, const DiagramView& view, double rate);
