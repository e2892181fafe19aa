#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "diagram/edges.h"
#include "diagram/windows.h"
#include "diagram_picture/edges.h"
#include "diagram_picture/map_columns.h"

namespace {

CColor PixelAt(const std::vector<CColor>& pixels, int column, int row) {
    return pixels[static_cast<std::size_t>(row) * kMapWidth + static_cast<std::size_t>(column)];
}

TEST(Edges, TheFirstIsTheHumpsTopAQuarterOfREachColumn) {
    const MapView whole{};
    const MapView zoomed{3.4, 3.9, 0.2, 1.0};
    for (const MapKind map : kMapKinds) {
        for (const MapView& view : {whole, zoomed}) {
            for (int column = 0; column < kMapWidth; ++column) {
                // The whole map's columns are floats, a zoomed view's doubles.
                const double rate = MapColumnRate(view, column);
                if (IsWholeMap(view)) {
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
    EXPECT_EQ(EdgeValue(Map::Logistic(), 3.6F, 2), Map::Of(MapKind::Logistic).Step(3.6F, 0.9F));
}

TEST(Edges, AreDrawnOverTheDiagramAtEachColumnsValuesAndOnlyWhenAsked) {
    const MapView view{3.4, 3.9, 0.2, 1.0};
    const std::vector<CColor> plain = DrawMap(Map::Logistic(), view);
    std::vector<CColor> edged;
    DrawMap(Map::Of(MapKind::Logistic), view, edged, true);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), kEdgeColor), 0);
    for (const int column : {0, 250, 999}) {
        const double rate = MapColumnRate(view, column);
        for (int n = 1; n <= kEdgeCurves; ++n) {
            const int row = MapRow(view, EdgeValue(Map::Logistic(), rate, n));
            if (row >= 0) {
                EXPECT_EQ(PixelAt(edged, column, row), kEdgeColor) << "column " << column << ", n = " << n;
            }
        }
    }
    // Only the diagram's own rows: the strip beneath is as it was.
    const auto strip = static_cast<std::ptrdiff_t>(kMapWidth) * kMapHeight;
    EXPECT_TRUE(std::equal(plain.begin() + strip, plain.end(), edged.begin() + strip));
}

// Each band merging in the view is a dotted line down its column, in the
// edges' colour, drawn only with them; one outside the view is not drawn.
TEST(Edges, MarkEachBandMergingWithADottedLineDownItsColumn) {
    const std::vector<double>& mergings = BandMergings(Map::Logistic());
    ASSERT_GE(mergings.size(), 2U);
    for (const MapView& view : {MapView{}, MapView{3.6, 3.7, 0.0, 1.0}}) {
        std::vector<CColor> edged;
        DrawMap(Map::Of(MapKind::Logistic), view, edged, true);
        const std::vector<CColor> plain = DrawMap(Map::Logistic(), view);
        for (const double merging : mergings) {
            const int column = MapColumnNearest(view, merging);
            const bool inside = merging >= view.r1 && merging <= view.r2;
            EXPECT_EQ(column >= 0, inside) << merging;
            if (column < 0) {
                continue;
            }
            EXPECT_LE(std::fabs(MapColumnRate(view, column) - merging),
                      0.5 * (view.r2 - view.r1) / kMapWidth + 1e-6)
                << merging;
            for (int row = 0; row < kMapHeight; ++row) {
                if (row % kMergingDots < kMergingDot) {
                    EXPECT_EQ(PixelAt(edged, column, row), kEdgeColor) << merging << ", row " << row;
                }
            }
            EXPECT_NE(PixelAt(plain, column, kMergingDot), kEdgeColor);
        }
    }
    // The zoomed view holds M_1 alone.
    EXPECT_EQ(MapColumnNearest(MapView{3.6, 3.7, 0.0, 1.0}, mergings[1]), -1);
}

}  // namespace
