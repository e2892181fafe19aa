#include "diagram_picture/edges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "diagram/windows.h"

namespace {

// Lights the rows of column `column` from the row of `top` to that of
// `bottom` (rows as DiagramRowAt gives them, top <= bottom), those of the view only.
void LightRun(CColor* pixels, int column, double top, double bottom) {
    if (bottom < 0.0 || top >= kDiagramHeight) {
        return;
    }
    const auto first = static_cast<int>(std::floor(std::max(top, 0.0)));
    const auto last = static_cast<int>(std::floor(std::min(bottom, kDiagramRowScale)));
    for (int row = first; row <= last; ++row) {
        pixels[static_cast<std::size_t>(row) * kDiagramWidth + static_cast<std::size_t>(column)] = kEdgeColor;
    }
}

// DrawDiagramEdges in the number type `F` of the view's columns: float on the
// whole diagram, double on a zoomed view.
template <typename F, typename Kernel>
void DrawEdges(const Kernel& kernel, F start, const DiagramView& view, CColor* pixels) {
    std::array<F, kDiagramWidth> values{};
    std::array<F, kDiagramWidth> rates{};
    for (int column = 0; column < kDiagramWidth; ++column) {
        rates[static_cast<std::size_t>(column)] = static_cast<F>(DiagramColumnRate(view, column));
    }
    values.fill(start);
    for (int n = 1; n <= kEdgeCurves; ++n) {
        for (std::size_t c = 0; c < values.size(); ++c) {
            values[c] = kernel.Step(rates[c], values[c]);
        }
        // Each segment from column c to c + 1 lights half its rise in each.
        for (int column = 0; column < kDiagramWidth; ++column) {
            const auto c = static_cast<std::size_t>(column);
            const double row = DiagramRowAt(view, static_cast<double>(values[c]));
            const double before = column > 0 ? DiagramRowAt(view, static_cast<double>(values[c - 1])) : row;
            const double after =
                column + 1 < kDiagramWidth ? DiagramRowAt(view, static_cast<double>(values[c + 1])) : row;
            // Within the row itself when the run is flat.
            const double up = 0.5 * (row + before);
            const double down = 0.5 * (row + after);
            LightRun(pixels, column, std::min({row, up, down}), std::max({row, up, down}));
        }
    }
}

}  // namespace

void DrawDiagramEdges(const Map& map, const DiagramView& view, CColor* pixels) {
    const double start = map.OrbitStart();
    WithMap(map, [&](const auto& kernel) {
        if (IsWholeDiagram(view)) {
            DrawEdges(kernel, static_cast<float>(start), view, pixels);
        } else {
            DrawEdges(kernel, start, view, pixels);
        }
    });
    for (const double merging : BandMergings(map)) {
        const int column = DiagramColumnNearest(view, merging);
        for (int row = 0; column >= 0 && row < kDiagramHeight; ++row) {
            if (row % kMergingDots < kMergingDot) {
                pixels[static_cast<std::size_t>(row) * kDiagramWidth + static_cast<std::size_t>(column)] =
                    kEdgeColor;
            }
        }
    }
}
