#include "app/frame.h"

#include <algorithm>
#include <cmath>

#include "app/distance.h"
#include "app/histogram.h"
#include "app/orbit_picture.h"
#include "app/renormalisation.h"
#include "raster/raster.h"
#include "sdl/screen.h"

namespace {

// (in the orbit's number type: 0.1F for the sweep's frames)
template <typename F>
constexpr double kApart = static_cast<F>(0.1);

// The staircase of every n-th value of the orbit from `start`, x₀ → xₙ →
// x₂ₙ → … over the steps shown: from (x₀, x1) up to the curve of fⁿ, then
// across to the diagonal and up or down to the curve again. Where the orbit
// leaves the x range, its last stair rises or falls to the picture's edge
// (to a finite value) and the staircase ends.
template <typename F>
void DrawStaircase(F rate, F start, CColor color, const Map& map, int n) {
    const MapRanges& ranges = map.Ranges();
    const OrbitOf<F> x = Orbit(map, rate, start);
    if (!InRange(ranges, static_cast<double>(x[0]))) {
        return;
    }
    const auto step = static_cast<std::size_t>(n);
    for (std::size_t k = 0; k + step < x.size(); k += step) {
        const std::int32_t column = CobwebColumn(ranges, x[k]);
        const std::int32_t from = ValueRow(ranges, k == 0 ? ranges.x1 : static_cast<double>(x[k]));
        const auto next = static_cast<double>(x[k + step]);
        if (!InRange(ranges, next)) {
            if (std::isfinite(next)) {
                DrawLine(column, from, column, next > ranges.x2 ? 0 : ValueRow(ranges, ranges.x1), color);
            }
            return;
        }
        const std::int32_t to = ValueRow(ranges, next);
        DrawLine(column, from, column, to, color);
        DrawLine(column, to, CobwebColumn(ranges, next), to, color);
    }
}

// The diagonal, and the curve v = fⁿ(u) through every pixel column, cut
// where it leaves the square of the x range.
template <typename F>
void DrawGuides(F rate, const Map& map, int n) {
    const MapRanges& ranges = map.Ranges();
    DrawLine(CobwebColumn(ranges, ranges.x1), ValueRow(ranges, ranges.x1), CobwebColumn(ranges, ranges.x2),
             ValueRow(ranges, ranges.x2), kGuideColor);
    const auto row = [rate, &map, &ranges, n](int column) {
        const auto u = static_cast<F>(ranges.x1 + (ranges.x2 - ranges.x1) * (column / kPixelScale));
        return ValueRowAt(ranges, static_cast<double>(NthIterate(map, rate, u, n)));
    };
    // Rows in the picture as they are; past its top or bottom, or no number, cut.
    const auto clipped = [](double r) { return static_cast<std::int32_t>(std::clamp(r, 0.0, kPixelScale)); };
    double from = row(0);
    for (int column = 0; column < CobwebColumn(ranges, ranges.x2); ++column) {
        const double to = row(column + 1);
        const bool above = !(from >= 0.0) && !(to >= 0.0);
        const bool below = !(from <= kPixelScale) && !(to <= kPixelScale);
        if (!(above || below || std::isnan(from) || std::isnan(to))) {
            DrawLine(column, clipped(from), column + 1, clipped(to), kGuideColor);
        }
        from = to;
    }
}

// DrawFrame in the rate's number type F.
template <typename F>
void DrawFrameIn(F rate, const FrameOptions& options) {
    screen.Clear(kBackgroundColor);
    const F start = StartOf<F>(options.map.Ranges(), options.startThousandths);
    const F twin = StartOf<F>(options.map.Ranges(), TwinStart(options.startThousandths));
    switch (options.view) {
        case FrameView::Cobweb: {
            const int n = std::clamp(options.cobwebN, 1, kLongestIterate);
            DrawGuides(rate, options.map, n);
            if (options.twin) {
                DrawStaircase(rate, twin, kTwinColor, options.map, n);
            }
            DrawStaircase(rate, start, kLineColor, options.map, n);
            break;
        }
        case FrameView::Histogram:
            DrawHistogram(rate, start, options.map);
            break;
        case FrameView::Distance:
            DrawDistance(rate, options.startThousandths, options.map);
            break;
        case FrameView::Renormalisation:
            DrawRenormalisation(options.map);
            break;
        case FrameView::Orbit:
            if (options.twin) {
                DrawOrbit(options.map, rate, twin, kTwinColor);
            }
            DrawOrbit(options.map, rate, start, kLineColor);
            break;
    }
}

}  // namespace

template <typename F>
void DrawOrbit(const Map& map, F rate, F start, CColor color) {
    for (const Segment& s : OrbitSegments(map, rate, start)) {
        DrawLine(s.x1, s.y1, s.x2, s.y2, color);
    }
}
template void DrawOrbit(const Map& map, float rate, float start, CColor color);
template void DrawOrbit(const Map& map, double rate, double start, CColor color);

void DrawFrame(Rate rate, const FrameOptions& options) {
    WithPrecision(rate, [&options](auto r) { DrawFrameIn(r, options); });
}

void DrawFrame(float rate, const FrameOptions& options) { DrawFrameIn(rate, options); }

template <typename F>
TwinSummary SummariseTwin(const Map& map, F rate, int startThousandths) {
    const OrbitAndTwin<F> pair = OrbitAndTwinOf(map, rate, startThousandths);
    const OrbitOf<F>& x = pair.orbit;
    const OrbitOf<F>& y = pair.twin;
    TwinSummary summary;
    for (std::size_t n = 0; n < x.size(); ++n) {
        // (the difference in F, as the twin's CSV writes it)
        const double apart = std::fabs(x[n] - y[n]);
        if (apart > kApart<F>) {
            summary.partsAt = static_cast<int>(n);
            return summary;
        }
        summary.largest = std::max(summary.largest, apart);
    }
    summary.first = std::fabs(x.front() - y.front());
    summary.last = std::fabs(x.back() - y.back());
    const auto thousandths = [](double apart) { return std::lround(apart * 1000.0); };
    summary.closer = thousandths(summary.last) < thousandths(summary.first);
    return summary;
}
template TwinSummary SummariseTwin(const Map& map, float rate, int startThousandths);
template TwinSummary SummariseTwin(const Map& map, double rate, int startThousandths);
