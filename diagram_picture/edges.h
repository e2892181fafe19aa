#pragma once

#include "diagram/diagram_view.h"
#include "diagram/edges.h"
#include "sdl/color.h"

// A colour the diagram's greys, its strip and the page's markers never use.
constexpr CColor kEdgeColor(64, 224, 96, 255);

// Draws the edges of `view` over the diagram's kDiagramHeight rows of `pixels`
// (row-major, kDiagramWidth wide): each curve a polyline joining neighbouring
// columns, at each column's own rate, kept to the view's rows; and the band
// mergings' dotted lines.
void DrawDiagramEdges(const Map& map, const DiagramView& view, CColor* pixels);
