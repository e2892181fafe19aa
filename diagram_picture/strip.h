#pragma once

#include <array>

#include "diagram/diagram_view.h"
#include "diagram/lyapunov.h"
#include "sdl/color.h"

// The colours of the strip of λ under the diagram (its rows: diagram/lyapunov.h).
constexpr CColor kStripZeroColor(128, 128, 128, 255);
constexpr CColor kStripPartColor(255, 160, 0, 255);  // λ > 0: nearby starts part
constexpr CColor kStripOrderColor(255, 255, 255, 255);

// Draws the strip of `lambdas` into `pixels` (row-major, kDiagramWidth ×
// kStripHeight): black, the grey zero line, then each column lit from its
// row to the previous column's, orange above the zero line, white from it on.
void DrawLyapunovStrip(const std::array<double, kDiagramWidth>& lambdas, CColor* pixels);
