#pragma once

#include <cstdint>
#include <vector>

#include "maps/orbit.h"  // kSweepLength, SweepRate

// Index in the rate sweep (0 for rate 0, 1 for 0.002, ...) of the first frame
// from index `first` on whose picture `rgb` (0xRRGGBB words, 721 × 720,
// row-major) is, or -1 if none is. Neighbouring frames at low rates can look
// the same, so the first match is not always the frame that was drawn.
int MatchSweepFrame(const std::vector<std::uint32_t>& rgb, int first = 0);
