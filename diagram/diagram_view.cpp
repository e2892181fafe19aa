/*
 * Settles what a view of the diagram plots: whether it is valid, the rate of each column and the
 * orbit values kept there. The exact whole view takes the sweep's float rates and the default
 * counts, while other views interpolate in double with counts that grow as they narrow. The column
 * functions step the map's kernel through the warm-up before keeping anything.
 */
#include "diagram/diagram_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "maps/orbit.h"

namespace {

constexpr double kWholeRates = 4.0;

}  // namespace

// The comparison is exact: a view one ulp off any bound counts as zoomed.
bool IsWholeDiagram(const DiagramView& view) {
    return view.r1 == 0.0 && view.r2 == kWholeRates && view.x1 == 0.0 && view.x2 == 1.0;
}

bool IsValidDiagramView(const Map& map, const DiagramView& view) {
    const MapRanges& ranges = map.Ranges();
    // A view written out in decimals may come back a hair narrower than the
    // narrowest, by an ulp of its ends (4.4e-16 near r = 4, 4e-4 of 1e-12);
    // a thousandth of it is let through. (Written so that a NaN anywhere
    // fails.)
    constexpr double kLeeway = 1.0 - 1e-3;
    return view.r1 >= ranges.r1 && view.r2 <= ranges.r2 && view.x1 >= ranges.x1 && view.x2 <= ranges.x2 &&
           view.r2 - view.r1 >= kDiagramNarrowest * kLeeway &&
           view.x2 - view.x1 >= kDiagramNarrowest * kLeeway;
}

DiagramCounts DiagramViewCounts(const Map& map, const DiagramView& view) {
    if (IsWholeDiagram(view)) {
        return {};
    }
    const MapRanges& ranges = map.Ranges();
    // ln 2 / ln δ and ln 2 / ln |α| of the logistic map's cascade.
    constexpr double kPerRateDoubling = 0.4498;
    constexpr double kPerValueDoubling = 0.7555;
    // Stays under the minimum of 1,000 until the view is roughly 2,100 times narrower than the
    // map's r range.
    const double warmUp = 32.0 * std::pow((ranges.r2 - ranges.r1) / (view.r2 - view.r1), kPerRateDoubling);
    const double plotted =
        kDiagramPlotted * std::pow((ranges.x2 - ranges.x1) / (view.x2 - view.x1), kPerValueDoubling);
    constexpr int kEights = 8;
    // Capped before the cast, as a very narrow view's count would overflow an int. A tenth of the
    // x range gives about 5,695, rounded up to 712 eights: 5,696 values.
    const auto eights = static_cast<int>(std::ceil(std::min(plotted, double{kDiagramMostPlotted}) / kEights));
    return {static_cast<int>(
                std::clamp(std::ceil(warmUp), double{kDiagramWarmUp}, double{kDiagramDeepestWarmUp})),
            std::max(kDiagramPlotted, eights * kEights)};
}

double DiagramColumnRate(const DiagramView& view, int column) {
    if (IsWholeDiagram(view)) {
        return static_cast<double>(SweepRate(2 * column));
    }
    // r2 itself is not reached: from 3 to 4, column 999 lies at 3.999.
    return view.r1 + (view.r2 - view.r1) * column / kDiagramWidth;
}

template <typename F>
DiagramValuesOf<F> DiagramColumnValues(const Map& map, F rate, F start) {
    return WithMap(map, [rate, start](const auto& kernel) {
        F x = start;
        for (int k = 0; k < kDiagramWarmUp; ++k) {
            x = kernel.Step(rate, x);
        }
        DiagramValuesOf<F> values{};
        for (F& v : values) {
            x = kernel.Step(rate, x);
            v = x;
        }
        return values;
    });
}
// The template's body is in this source file, so another number type needs its own instantiation
// here to link.
template DiagramValuesOf<float> DiagramColumnValues(const Map& map, float rate, float start);
template DiagramValuesOf<double> DiagramColumnValues(const Map& map, double rate, double start);

std::vector<double> DiagramColumnValues(const Map& map, double rate, DiagramCounts counts) {
    const double start = map.OrbitStart();
    return WithMap(map, [&](const auto& kernel) {
        double x = start;
        for (int k = 0; k < counts.warmUp; ++k) {
            x = kernel.Step(rate, x);
        }
        std::vector<double> values(static_cast<std::size_t>(counts.plotted));
        // The first value kept is that of step warmUp + 1.
        for (double& v : values) {
            x = kernel.Step(rate, x);
            v = x;
        }
        return values;
    });
}
