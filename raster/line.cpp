#include <cstdlib>

#include "raster/raster.h"
#include "sdl/screen.h"

namespace {

std::int32_t Sign(std::int32_t v) {
    if (v > 0) {
        return 1;
    }
    return v < 0 ? -1 : 0;
}

}  // namespace

// Integer Bresenham. The pixel is set after the error grows and before the
// minor coordinate steps, and an error of exactly 0 steps, so every line
// starts on (x1, y1), ends on (x2, y2) and sets max(|dx|, |dy|) + 1 pixels.
void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor color) {
    const std::int32_t dx = x2 - x1;
    const std::int32_t dy = y2 - y1;
    const std::int32_t sx = Sign(dx);
    const std::int32_t sy = Sign(dy);
    const std::int32_t ax = std::abs(dx);
    const std::int32_t ay = std::abs(dy);
    const std::int32_t width = screen.width;
    CColor* const pixels = screen.pixels;

    if (ax == 0 && ay == 0) {
        return;
    }
    if (ax < ay) {
        std::int32_t e = -ay;
        std::int32_t x = x1;
        for (std::int32_t y = y1;; y += sy) {
            e += 2 * ax;
            pixels[x + y * width] = color;
            if (e >= 0) {
                x += sx;
                e -= 2 * ay;
            }
            if (y == y2) {
                break;
            }
        }
    } else {
        std::int32_t e = -ax;
        std::int32_t y = y1;
        for (std::int32_t x = x1;; x += sx) {
            e += 2 * ay;
            pixels[x + y * width] = color;
            if (e >= 0) {
                y += sy;
                e -= 2 * ax;
            }
            if (x == x2) {
                break;
            }
        }
    }
}
