/*
 * Plots one exponent per column as a joined line, painting in layers so that the line covers the
 * zero line.
 */
#include "diagram_picture/strip.h"

#include <algorithm>
#include <array>
#include <cstddef>

void DrawLyapunovStrip(const std::array<double, kDiagramWidth>& lambdas, CColor* pixels) {
    const auto at = [pixels](int column, int row) -> CColor& {
        return pixels[static_cast<std::size_t>(row) * kDiagramWidth + static_cast<std::size_t>(column)];
    };
    std::fill(pixels, pixels + static_cast<std::size_t>(kDiagramWidth) * kStripHeight, CColor(0, 0, 0, 255));
    for (int column = 0; column < kDiagramWidth; ++column) {
        at(column, kStripZeroRow) = kStripZeroColor;
    }
    // Column 0 has no left neighbour, so it starts from its own row and lights one pixel.
    int previous = LyapunovRow(lambdas[0]);
    for (int column = 0; column < kDiagramWidth; ++column) {
        const int row = LyapunovRow(lambdas[static_cast<std::size_t>(column)]);
        // Both ends count: after row 10, a column at row 14 lights 10 to 14.
        for (int lit = std::min(row, previous); lit <= std::max(row, previous); ++lit) {
            at(column, lit) = lit < kStripZeroRow ? kStripPartColor : kStripOrderColor;
        }
        previous = row;
    }
}
