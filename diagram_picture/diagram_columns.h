#pragma once

#include <array>
#include <vector>

#include "diagram/diagram_view.h"
#include "sdl/color.h"

// The diagram's columns computed together: each column's orbit from the
// map's OrbitStart (½ for the built-ins), its
// plotted values counted onto the view's rows and shaded, and its Lyapunov
// exponent from the same values, in one pass over the columns.

// Draws the diagram of map `map` in `view`, whose columns stand at `rates`,
// into `pixels` (row-major, kDiagramWidth × kDiagramHeight, every pixel written), and
// returns the exponent of each column, as Lyapunov() defines it (to within
// 1e-9).
[[nodiscard]] std::array<double, kDiagramWidth> DrawDiagramColumns(
    const Map& map, const DiagramView& view, const std::array<float, kDiagramWidth>& rates, CColor* pixels);

// The same for a zoomed view whose columns stand at the double `rates`, in
// double precision, with the warm-up and plotted values of DiagramViewCounts.
[[nodiscard]] std::array<double, kDiagramWidth> DrawDiagramColumns(
    const Map& map, const DiagramView& view, const std::array<double, kDiagramWidth>& rates, CColor* pixels);

// The diagram of map `map` in `view` with its strip of λ beneath, row-major, kDiagramWidth ×
// kDiagramPictureHeight. On the map's kDiagramHeight rows: black where no value
// lands, grey to white where values do, brighter where more land; on the
// strip's, each column's λ from the same values.
[[nodiscard]] std::vector<CColor> DrawDiagram(const Map& map, const DiagramView& view);

// The same into `pixels`, which is sized to fit; a buffer that already fits
// is written over in place, so that a new view costs no allocation. With
// `edges`, the diagram's edges (diagram/edges.h) are drawn over it.
void DrawDiagram(const Map& map, const DiagramView& view, std::vector<CColor>& pixels, bool edges = false);

// The same with each pixel's bytes in memory red, green, blue, alpha (a
// CColor's are blue, green, red, alpha): as a canvas's ImageData holds them,
// so that the page shows them without a copy.
void DrawDiagramAsRgba(const Map& map, const DiagramView& view, std::vector<CColor>& pixels,
                       bool edges = false);

// A diagram drawn a few columns at a time, so that a page keeps its frames
// meanwhile: a zoomed view that computes more than the whole diagram's 2,000
// values a column shows coarse at once (every column with 256 values after
// 256, in double precision), then sharpens block by block. Its pixels are
// DrawDiagramAsRgba's from the start for the whole diagram and a shallow view, and
// once Continue returns 0 for any.
class DiagramDrawing {
public:
    // Starts on `view` of map `map`, with its edges or without; false for a
    // view the map cannot show.
    bool Start(const Map& map, const DiagramView& view, bool edges);
    // Draws about `columns` more columns sharp (whole blocks of 8, at least
    // one; none for 0); returns the columns still coarse.
    int Continue(int columns);
    [[nodiscard]] const std::vector<CColor>& Pixels() const { return pixels_; }

private:
    DiagramView view_;
    Map map_ = Map::Logistic();  // until Start
    bool edges_ = false;
    DiagramCounts counts_;
    std::array<double, kDiagramWidth> rates_{};
    std::array<double, kDiagramWidth> lyapunov_{};
    std::vector<CColor> pixels_;
    int next_ = kDiagramWidth;
};
