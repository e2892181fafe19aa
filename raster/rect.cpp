/*
 * Draws boxes straight into the screen's row-major buffer, where an x beyond the row's end would
 * land in the next row.
 */
#include "raster/raster.h"
#include "sdl/screen.h"

void DrawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor color) {
    const std::int32_t width = screen.width;
    CColor* const pixels = screen.pixels;
    for (std::int32_t x = x1; x <= x2; ++x) {
        pixels[x + y1 * width] = color;
        pixels[x + y2 * width] = color;
    }
    // Starts and stops one row inside, since the corners belong to the rows drawn above.
    for (std::int32_t y = y1 + 1; y < y2; ++y) {
        pixels[x1 + y * width] = color;
        pixels[x2 + y * width] = color;
    }
}

void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor color) {
    const std::int32_t width = screen.width;
    CColor* const pixels = screen.pixels;
    for (std::int32_t y = y1; y < y2; ++y) {
        for (std::int32_t x = x1; x < x2; ++x) {
            pixels[x + y * width] = color;
        }
    }
}
