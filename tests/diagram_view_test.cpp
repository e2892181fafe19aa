#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "app/orbit_picture.h"
#include "diagram/diagram_view.h"
#include "diagram_picture/diagram_columns.h"
#include "diagram_picture/shade.h"
#include "maps/orbit.h"

namespace {

// The row a value of the mathematics lands on in the whole diagram.
int RowOf(double x) { return static_cast<int>((1.0 - x) * (kDiagramHeight - 1)); }

// The rows that column `column` of `pixels` lights.
std::set<int> LitRows(const std::vector<CColor>& pixels, int column) {
    std::set<int> rows;
    for (int row = 0; row < kDiagramHeight; ++row) {
        if (pixels[static_cast<std::size_t>(row) * kDiagramWidth + static_cast<std::size_t>(column)] !=
            CColor(0, 0, 0, 255)) {
            rows.insert(row);
        }
    }
    return rows;
}

// A view whose first column stands at rate `r`, over all the values.
DiagramView StartingAt(double r) { return {r, r + 0.01, 0.0, 1.0}; }

TEST(DiagramView, AColumnLightsTheRowsOfWhereTheOrbitSettles) {
    const double twoCycleRoot = std::sqrt(4.2 * 0.2);  // (r + 1)(r − 3) at r = 3.2
    const struct {
        double rate;
        std::set<int> rows;  // empty: only the count is checked
        std::size_t count;
    } cases[] = {
        {2.8, {RowOf(1.0 - 1.0 / 2.8)}, 1},
        {3.2, {RowOf((4.2 - twoCycleRoot) / 6.4), RowOf((4.2 + twoCycleRoot) / 6.4)}, 2},
        {3.5, {}, 4},
    };
    for (const auto& c : cases) {
        const std::set<int> lit = LitRows(DrawDiagram(Map::Logistic(), StartingAt(c.rate)), 0);
        EXPECT_EQ(lit.size(), c.count) << "r = " << c.rate;
        if (!c.rows.empty()) {
            EXPECT_EQ(lit, c.rows) << "r = " << c.rate;
        }
    }
    EXPECT_EQ(RowOf((4.2 - twoCycleRoot) / 6.4), RowOf(0.513));
    EXPECT_GT(LitRows(DrawDiagram(Map::Logistic(), StartingAt(3.9)), 0).size(), 200U) << "chaos at r = 3.9";
}

TEST(DiagramView, TheWholeMapsColumnsStandForPairsOfSweepFramesOnTheOrbitsRows) {
    const DiagramView whole;
    EXPECT_TRUE(IsWholeDiagram(whole));
    for (const int column : {0, 1, 500, 892, 999}) {
        EXPECT_EQ(DiagramColumnRate(whole, column), SweepRate(2 * column)) << column;
    }
    for (const float v : {0.0F, 0.25F, 0.5129F, 0.8F, 1.0F}) {
        EXPECT_EQ(DiagramRow(whole, v), ValueRow(Map::Logistic().Ranges(), v)) << v;
    }
    // Column 800 is frame 1600, r = 3.2: the 2-cycle's rows and no others.
    const std::vector<CColor> pixels = DrawDiagram(Map::Logistic(), whole);
    EXPECT_EQ(LitRows(pixels, 800), (std::set<int>{RowOf(0.79945), RowOf(0.51304)}));
}

TEST(DiagramView, AZoomedViewSpansItsRatesAndValuesCornerToCorner) {
    const DiagramView view{3.82, 3.87, 0.25, 0.75};
    EXPECT_FALSE(IsWholeDiagram(view));
    EXPECT_EQ(DiagramColumnRate(view, 0), 3.82);
    EXPECT_EQ(DiagramColumnRate(view, 500), 3.82 + (3.87 - 3.82) * 500 / 1000);
    EXPECT_EQ(DiagramColumnRate(view, 999), 3.82 + (3.87 - 3.82) * 999 / 1000);
    EXPECT_EQ(DiagramRow(view, 0.75F), 0);
    EXPECT_EQ(DiagramRow(view, 0.25F), 719);
    EXPECT_EQ(DiagramRow(view, 0.5F), 359);
    EXPECT_EQ(DiagramRow(view, 0.7499F), static_cast<int>((0.75 - 0.7499F) / 0.5 * 719));
    EXPECT_EQ(DiagramRow(view, 0.2499F), -1);
    EXPECT_EQ(DiagramRow(view, 0.7501F), -1);

    // Only the values inside the view are plotted, on the view's rows: of the
    // 2-cycle at r = 3.2, the lower value alone.
    const DiagramView lowerHalf{3.2, 3.21, 0.4, 0.6};
    const std::vector<double> values =
        DiagramColumnValues(Map::Logistic(), 3.2, DiagramViewCounts(Map::Logistic(), lowerHalf));
    const double low = std::min(values[values.size() - 1], values[values.size() - 2]);
    EXPECT_EQ(LitRows(DrawDiagram(Map::Logistic(), lowerHalf), 0),
              (std::set<int>{static_cast<int>((0.6 - low) / (0.6 - 0.4) * 719)}));
}

TEST(DiagramView, OnlyViewsInsideTheSquareAndNotTooNarrowAreValid) {
    const struct {
        DiagramView view;
        bool valid;
    } cases[] = {
        {{0, 4, 0, 1}, true},
        {{3.82, 3.87, 0, 1}, true},
        {{1, 1 + 4.0 / 65536, 0.5, 0.5 + 1.0 / 65536}, true},
        {{3.569945671870944, 3.569945671870944 + 1e-12, 0.5, 0.5 + 1e-12}, true},
        {{3.999999999999, 4, 0.999999999999, 1}, true},
        {{1, 1 + 0.5e-12, 0, 1}, false},
        {{0, 4, 0.5, 0.5 + 0.5e-12}, false},
        {{3.87, 3.82, 0, 1}, false},
        {{3, 3.5, 0.6, 0.4}, false},
        {{-0.1, 1, 0, 1}, false},
        {{3, 4.1, 0, 1}, false},
        {{3, 3.5, -0.5, 1}, false},
        {{3, 3.5, 0, 1.5}, false},
        {{NAN, 3.5, 0, 1}, false},
        {{3, 3.5, 0, NAN}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidDiagramView(Map::Logistic(), c.view), c.valid)
            << c.view.r1 << ", " << c.view.r2 << ", " << c.view.x1 << ", " << c.view.x2;
    }
}

TEST(DiagramView, MoreValuesOnAPixelNeverMakeItDarker) {
    EXPECT_EQ(DiagramShade(0), CColor(0, 0, 0, 255));
    int previous = 0;
    for (int hits = 1; hits <= kDiagramPlotted; ++hits) {
        const CColor c = DiagramShade(static_cast<std::uint16_t>(hits));
        ASSERT_TRUE(c.Red() == c.Green() && c.Green() == c.Blue() && c.Alpha() == 255) << hits;
        ASSERT_GE(c.Red(), 64) << hits;
        ASSERT_GE(c.Red(), previous) << hits;
        previous = c.Red();
    }
    EXPECT_EQ(previous, 255);
    // A fixed point's thousand values on one pixel are white; a chaotic
    // column's few to a pixel are grey.
    const std::vector<CColor> pixels = DrawDiagram(Map::Logistic(), StartingAt(2.8));
    EXPECT_EQ(pixels[static_cast<std::size_t>(RowOf(1.0 - 1.0 / 2.8)) * kDiagramWidth],
              CColor(255, 255, 255, 255));
}

// The whole diagram keeps its 1,000 after 1,000 values; a zoomed view computes
// more the deeper it goes, in r (the warm-up) and in x (the plotted values),
// within their bounds.
TEST(DiagramView, AViewsCountsGrowWithItsDepth) {
    const struct {
        DiagramView view;
        int warmUp;
        int plotted;
    } cases[] = {
        {{0, 4, 0, 1}, kDiagramWarmUp, kDiagramPlotted},
        {{0, 4, 0.25, 0.75}, kDiagramWarmUp, 1696},
        {{3.5, 3.6, 0.3, 0.9}, kDiagramWarmUp, 1472},
        {{3.5699, 3.57, 0, 1}, 3760, kDiagramPlotted},
        {{3.569945671820944, 3.569945671920944, 0.49, 0.51}, kDiagramDeepestWarmUp, 19216},
        {{3.569945671870944, 3.569945671870944 + 1e-12, 0.5, 0.5 + 1e-12},
         kDiagramDeepestWarmUp,
         kDiagramMostPlotted},
    };
    for (const auto& c : cases) {
        const DiagramCounts counts = DiagramViewCounts(Map::Logistic(), c.view);
        EXPECT_EQ(counts.warmUp, c.warmUp) << c.view.r1 << "–" << c.view.r2;
        EXPECT_EQ(counts.plotted, c.plotted) << c.view.r1 << "–" << c.view.r2;
        EXPECT_EQ(counts.plotted % 8, 0);
    }
}

// A view 1e-10 wide around r∞, x from 0.49 to 0.51: its 1,000 columns stand
// at 1,000 rates, and the cascade's branches there are sharp: every column
// lights a few thin bands of rows, not a smear.
TEST(DiagramView, AViewAtTheEndOfTheCascadeShowsItsBranchesSharp) {
    constexpr double kEnd = 3.569945671870944;
    const DiagramView view{kEnd - 5e-11, kEnd + 5e-11, 0.49, 0.51};
    ASSERT_TRUE(IsValidDiagramView(Map::Logistic(), view));
    std::set<double> rates;
    for (int column = 0; column < kDiagramWidth; ++column) {
        rates.insert(DiagramColumnRate(view, column));
    }
    EXPECT_EQ(rates.size(), std::size_t{kDiagramWidth});
    const std::vector<CColor> pixels = DrawDiagram(Map::Logistic(), view);
    int branched = 0;
    for (int column = 0; column < kDiagramWidth; column += 50) {
        const std::set<int> lit = LitRows(pixels, column);
        // Runs of neighbouring lit rows: the branches as the pixels show them.
        std::vector<int> widths;
        int previous = -2;
        for (const int row : lit) {
            if (row == previous + 1) {
                ++widths.back();
            } else {
                widths.push_back(1);
            }
            previous = row;
        }
        ASSERT_FALSE(widths.empty()) << "column " << column;
        EXPECT_LE(*std::max_element(widths.begin(), widths.end()), 4) << "column " << column;
        EXPECT_LE(lit.size(), 60U) << "column " << column;
        if (widths.size() >= 2) {
            ++branched;
        }
    }
    EXPECT_EQ(branched, kDiagramWidth / 50);
}

TEST(NearestSweepFrame, TakesTheFrameWhoseRateIsNearestAndTheLowerOnATie) {
    const struct {
        double rate;
        int frame;
    } cases[] = {
        {0.0, 0},       {0.001, 0},   {0.0011, 1},   {2.0, 1000}, {3.57, 1785}, {3.571, 1785},
        {3.5699, 1785}, {3.83, 1915}, {3.999, 1999}, {4.0, 1999}, {-1.0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestSweepFrame(c.rate), c.frame) << c.rate;
    }
    // Halfway between two frames' rates: the lower.
    const double halfway = (static_cast<double>(SweepRate(1785)) + static_cast<double>(SweepRate(1786))) / 2;
    EXPECT_EQ(NearestSweepFrame(halfway), 1785);
    EXPECT_EQ(NearestSweepFrame(std::nextafter(halfway, 4.0)), 1786);
}

}  // namespace
