#pragma once

#include <cstdint>

#include "sdl/color.h"

// Drawing primitives over the global screen's pixel buffer. They store the
// colour's word as is (no blending) and do not clip: every pixel they set
// must lie inside the buffer.

// The digital straight line from (x1, y1) to (x2, y2), both ends included.
// Coinciding end points draw nothing.
void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor color);
