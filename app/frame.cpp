#include "app/frame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "raster/raster.h"
#include "sdl/screen.h"

FrameOptions frameOptions;

namespace {

constexpr double kScale = kScreenHeight - 1;
constexpr float kApart = 0.1F;

// The staircase of the orbit from `start`: from (x0, 0) up to the curve,
// then across to the diagonal and up or down to the curve again, step after
// step.
void DrawStaircase(float rate, float start, CColor color, MapKind map) {
    const OrbitValues x = Orbit(rate, start, map);
    for (std::size_t n = 0; n + 1 < x.size(); ++n) {
        const std::int32_t column = CobwebColumn(x[n]);
        const std::int32_t from = CobwebRow(n == 0 ? 0.0F : x[n]);
        const std::int32_t to = CobwebRow(x[n + 1]);
        DrawLine(column, from, column, to, color);
        DrawLine(column, to, CobwebColumn(x[n + 1]), to, color);
    }
}

// The diagonal, and the map's curve v = f(u) (for the logistic map
// r·u·(1 − u)) as 72 segments.
void DrawGuides(float rate, MapKind map) {
    DrawLine(CobwebColumn(0.0F), CobwebRow(0.0F), CobwebColumn(1.0F), CobwebRow(1.0F), kGuideColor);
    const auto point = [rate, map](int k) {
        const float u = static_cast<float>(k) / static_cast<float>(kSegments);
        return std::pair{CobwebColumn(u), CobwebRow(MapStep(map, rate, u))};
    };
    for (int k = 0; k < kSegments; ++k) {
        const auto [x1, y1] = point(k);
        const auto [x2, y2] = point(k + 1);
        DrawLine(x1, y1, x2, y2, kGuideColor);
    }
}

}  // namespace

float StartValue(int thousandths) { return static_cast<float>(thousandths / 1000.0); }

int TwinStart(int thousandths) { return thousandths == kLastStart ? thousandths - 1 : thousandths + 1; }

std::int32_t CobwebColumn(float u) { return static_cast<std::int32_t>(static_cast<double>(u) * kScale); }

std::int32_t CobwebRow(float v) { return static_cast<std::int32_t>((1.0 - static_cast<double>(v)) * kScale); }

void DrawFrame(float rate, const FrameOptions& options) {
    screen.Clear(kBackgroundColor);
    const float start = StartValue(options.start);
    const float twin = StartValue(TwinStart(options.start));
    if (options.view == FrameView::Cobweb) {
        DrawGuides(rate, options.map);
        if (options.twin) {
            DrawStaircase(rate, twin, kTwinColor, options.map);
        }
        DrawStaircase(rate, start, kLineColor, options.map);
    } else {
        if (options.twin) {
            DrawOrbit(rate, twin, kTwinColor, options.map);
        }
        DrawOrbit(rate, start, kLineColor, options.map);
    }
}

TwinSummary SummariseTwin(float rate, int start, MapKind map) {
    const OrbitValues x = Orbit(rate, StartValue(start), map);
    const OrbitValues y = Orbit(rate, StartValue(TwinStart(start)), map);
    TwinSummary summary;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const float apart = std::fabs(x[n] - y[n]);
        if (apart > kApart) {
            summary.partsAt = static_cast<int>(n);
            return summary;
        }
        summary.largest = std::max(summary.largest, apart);
    }
    summary.first = std::fabs(x.front() - y.front());
    summary.last = std::fabs(x.back() - y.back());
    const auto thousandths = [](float apart) { return std::lround(static_cast<double>(apart) * 1000.0); };
    summary.closer = thousandths(summary.last) < thousandths(summary.first);
    return summary;
}
