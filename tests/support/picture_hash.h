#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

#include "sdl/color.h"

// FNV-1a, 64 bits, over each pixel's red, green, blue and alpha: the same
// account of a picture's bytes as the page's tests keep.
inline std::uint64_t PictureHash(const std::vector<CColor>& pixels) {
    const auto add = [](std::uint64_t hash, std::uint8_t byte) { return (hash ^ byte) * 0x100000001b3U; };
    return std::accumulate(pixels.begin(), pixels.end(), std::uint64_t{0xcbf29ce484222325U},
                           [&add](std::uint64_t hash, CColor pixel) {
                               return add(add(add(add(hash, pixel.Red()), pixel.Green()), pixel.Blue()),
                                          pixel.Alpha());
                           });
}
