#include "app/orbit.h"

#include "raster/raster.h"
#include "sdl/screen.h"

float NextRate(float rate) {
    const float s = rate + kRateStep;
    return s > kRateLimit ? 0.0F : s;
}

// Every orbit value gets its row from this one expression, whether it ends a
// segment or starts the next, so consecutive segments always share a joint.
std::int32_t OrbitRow(float v) {
    constexpr double kVerticalScale = kScreenHeight - 1;
    return static_cast<std::int32_t>((1.0 - static_cast<double>(v)) * kVerticalScale);
}

OrbitPolyline OrbitSegments(float rate) {
    OrbitPolyline segments{};
    float x = kInitialOrbitValue;
    std::int32_t row = OrbitRow(x);
    for (int k = 0; k < kSegments; ++k) {
        const float next = (rate * x) * (1.0F - x);
        const std::int32_t nextRow = OrbitRow(next);
        const std::int32_t column = k * kSegmentWidth;
        segments[static_cast<std::size_t>(k)] = {column, row, column + kSegmentWidth, nextRow};
        x = next;
        row = nextRow;
    }
    return segments;
}

void DrawOrbit(float rate) {
    for (const Segment& s : OrbitSegments(rate)) {
        DrawLine(s.x1, s.y1, s.x2, s.y2, kLineColor);
    }
}

void DrawFrame(float rate) {
    screen.Clear(kBackgroundColor);
    DrawOrbit(rate);
}
