#pragma once

#include <cstdint>

#include "sdl/color.h"

// The grey of a pixel that `hits` plotted values land on: black for none,
// each channel at least 64 for one, never darker for more.
[[nodiscard]] CColor DiagramShade(std::uint16_t hits);
