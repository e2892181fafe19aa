#include <cstddef>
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

// Integer Bresenham, walked along the major axis (x for flat lines and
// diagonals, y for steep ones) by buffer index. The pixel is set after the
// error grows and before the minor coordinate steps, and an error of exactly 0
// steps, so every line starts on (x1, y1), ends on (x2, y2) and sets
// max(|dx|, |dy|) + 1 pixels.
void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor color) {
    const std::int32_t ax = std::abs(x2 - x1);
    const std::int32_t ay = std::abs(y2 - y1);
    if (ax == 0 && ay == 0) {
        return;
    }
    const std::ptrdiff_t width = screen.width;
    const std::ptrdiff_t xStep = Sign(x2 - x1);
    const std::ptrdiff_t yStep = Sign(y2 - y1) * width;
    const bool steep = ax < ay;
    const std::ptrdiff_t majorStep = steep ? yStep : xStep;
    const std::ptrdiff_t minorStep = steep ? xStep : yStep;
    const std::int32_t major = steep ? ay : ax;
    const std::int32_t minor = steep ? ax : ay;

    CColor* const pixels = screen.pixels;
    std::ptrdiff_t index = x1 + y1 * width;
    std::int32_t e = -major;
    for (std::int32_t i = 0; i <= major; ++i) {
        e += 2 * minor;
        pixels[index] = color;
        // Written without branches: the minor steps of a slope are irregular
        // and would be mispredicted.
        const bool minorStepDue = e >= 0;
        index += majorStep + (minorStepDue ? minorStep : 0);
        e -= minorStepDue ? 2 * major : 0;
    }
}
