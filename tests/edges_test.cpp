/*
 * Checks the edge curves drawn over the bifurcation diagram and the dotted columns that mark its
 * band mergings. The first test checks EdgeValue on its own; the other two draw a view twice,
 * without and with edges, and compare the pictures. Expected pixels are worked out with
 * DiagramColumnRate, DiagramRow and DiagramColumnNearest, so the overlay is held to the diagram's
 * own geometry, not to fixed coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "diagram/edges.h"
#include "diagram/windows.h"
#include "diagram_picture/diagram_columns.h"
#include "diagram_picture/edges.h"

namespace {

CColor PixelAt(const std::vector<CColor>& pixels, int column, int row) {
    return pixels[static_cast<std::size_t>(row) * kDiagramWidth + static_cast<std::size_t>(column)];
}

TEST(Edges, TheFirstIsTheHumpsTopAQuarterOfREachColumn) {
    const DiagramView whole{};
    const DiagramView zoomed{3.4, 3.9, 0.2, 1.0};
    for (const MapKind map : kMapKinds) {
        for (const DiagramView& view : {whole, zoomed}) {
            for (int column = 0; column < kDiagramWidth; ++column) {
                // The whole diagram's columns are floats, a zoomed view's doubles.
                const double rate = DiagramColumnRate(view, column);
                if (IsWholeDiagram(view)) {
                    // Multiplying by 0.25 is exact in binary floating point at these sizes, so the
                    // float result can be compared for equality; the double branch allows 1e-15.
                    const auto single = static_cast<float>(rate);
                    ASSERT_EQ(EdgeValue(Map::Of(map), single, 1), single * 0.25F)
                        << MapId(map) << ", column " << column;
                } else {
                    ASSERT_NEAR(EdgeValue(Map::Of(map), rate, 1), rate * 0.25, 1e-15)
                        << MapId(map) << ", column " << column;
                }
            }
        }
    }
    // Curve 2 is curve 1 stepped once by the map: 3.6 / 4 = 0.9, so the expected value is
    // Step(3.6, 0.9), about 0.324.
    EXPECT_EQ(EdgeValue(Map::Logistic(), 3.6F, 2), Map::Of(MapKind::Logistic).Step(3.6F, 0.9F));
}

TEST(Edges, AreDrawnOverTheDiagramAtEachColumnsValuesAndOnlyWhenAsked) {
    const DiagramView view{3.4, 3.9, 0.2, 1.0};
    const std::vector<CColor> plain = DrawDiagram(Map::Logistic(), view);
    std::vector<CColor> edged;
    DrawDiagram(Map::Of(MapKind::Logistic), view, edged, true);
    // Without this, a diagram pixel that happened to have the edges' colour could pass for a drawn
    // edge below.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), kEdgeColor), 0);
    for (const int column : {0, 250, 999}) {
        const double rate = DiagramColumnRate(view, column);
        for (int n = 1; n <= kEdgeCurves; ++n) {
            const int row = DiagramRow(view, EdgeValue(Map::Logistic(), rate, n));
            // DiagramRow gives -1 for a value outside 0.2 to 1.0; such a point has no pixel to
            // check.
            if (row >= 0) {
                EXPECT_EQ(PixelAt(edged, column, row), kEdgeColor) << "column " << column << ", n = " << n;
            }
        }
    }
    // Only the diagram's own rows: the strip beneath is as it was.
    const auto strip = static_cast<std::ptrdiff_t>(kDiagramWidth) * kDiagramHeight;
    EXPECT_TRUE(std::equal(plain.begin() + strip, plain.end(), edged.begin() + strip));
}

// Each band merging in the view is a dotted line down its column, in the
// edges' colour, drawn only with them; one outside the view is not drawn.
TEST(Edges, MarkEachBandMergingWithADottedLineDownItsColumn) {
    const std::vector<double>& mergings = BandMergings(Map::Logistic());
    ASSERT_GE(mergings.size(), 2U);
    for (const DiagramView& view : {DiagramView{}, DiagramView{3.6, 3.7, 0.0, 1.0}}) {
        std::vector<CColor> edged;
        DrawDiagram(Map::Of(MapKind::Logistic), view, edged, true);
        const std::vector<CColor> plain = DrawDiagram(Map::Logistic(), view);
        for (const double merging : mergings) {
            const int column = DiagramColumnNearest(view, merging);
            const bool inside = merging >= view.r1 && merging <= view.r2;
            EXPECT_EQ(column >= 0, inside) << merging;
            if (column < 0) {
                continue;
            }
            // The nearest column may be off by half a column's width: 0.5 * 0.1 / 1000 = 0.00005
            // for the zoomed view. The extra 1e-6 covers the whole diagram's rates, which are
            // rounded to float.
            EXPECT_LE(std::fabs(DiagramColumnRate(view, column) - merging),
                      0.5 * (view.r2 - view.r1) / kDiagramWidth + 1e-6)
                << merging;
            for (int row = 0; row < kDiagramHeight; ++row) {
                // Only the dots are checked: in the gaps an edge curve may cross the column and
                // colour a pixel too.
                if (row % kMergingDots < kMergingDot) {
                    EXPECT_EQ(PixelAt(edged, column, row), kEdgeColor) << merging << ", row " << row;
                }
            }
            EXPECT_NE(PixelAt(plain, column, kMergingDot), kEdgeColor);
        }
    }
    // The zoomed view holds M_1 alone.
    EXPECT_EQ(DiagramColumnNearest(DiagramView{3.6, 3.7, 0.0, 1.0}, mergings[1]), -1);
}

}  // namespace
