#pragma once

#include <cstdint>

#include "sdl/color.h"

// Drawing primitives over the global screen's pixel buffer. They store the
// colour's word as is (no blending) and do not clip: every pixel they set
// must lie inside the buffer.

// The digital straight line from (x1, y1) to (x2, y2), both ends included.
// Coinciding end points draw nothing.
void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor color);

// The outline of the box with corners (x1, y1) and (x2, y2), both included.
// Top and bottom rows are drawn across x1 … x2 only when x1 <= x2; the sides,
// columns x1 and x2 between the rows, only when y2 > y1 + 1.
void DrawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor color);

// The filled half-open box x1 <= x < x2, y1 <= y < y2; empty when x1 >= x2 or
// y1 >= y2.
void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor color);
