#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <set>

#include "app/frame.h"
#include "app/histogram.h"
#include "app/orbit_picture.h"
#include "support/screen_buffer.h"

namespace {

const CColor kBlack(0, 0, 0, 255);

// The histogram and its summary of the logistic map's orbit from `start`,
// as the frame counts them.
Histogram Count(float rate, float start) {
    return CountHistogram(rate, start, Map::Of(MapKind::Logistic),
                          LongRunAt(Map::Of(MapKind::Logistic), rate, start));
}
HistogramSummary Summary(float rate, float start) {
    return SummariseHistogram(rate, start, Map::Of(MapKind::Logistic),
                              LongRunAt(Map::Of(MapKind::Logistic), rate, start));
}

// The share of the arcsine density 1 / (π √(x(1 − x))) on [a, b].
double ArcsineShare(double a, double b) {
    const auto cdf = [](double x) { return 2.0 / M_PI * std::asin(std::sqrt(x)); };
    return cdf(b) - cdf(a);
}

// Near r = 4 the logistic map's long orbit spreads as the arcsine density:
// at 3.998 the hump's top still leaves spikes of its own, hence 20 %.
TEST(Histogram, NearFourTheLogisticOrbitSpreadsAsTheArcsineDensity) {
    const Histogram histogram = Count(SweepRate(1999), 0.5F);
    ASSERT_NEAR(static_cast<double>(SweepRate(1999)), 3.998, 5e-4);
    EXPECT_EQ(std::accumulate(histogram.counts.begin(), histogram.counts.end(), 0), kHistogramCounted);
    for (int tenth = 1; tenth < 9; ++tenth) {
        const double a = tenth / 10.0;
        const double b = a + 0.1;
        int inside = 0;
        for (int c = 0; c < kHistogramColumns; ++c) {
            const double centre = (c + 0.5) / 719.0;
            if (centre >= a && centre < b) {
                inside += histogram.counts[static_cast<std::size_t>(c)];
            }
        }
        const double share = static_cast<double>(inside) / kHistogramCounted;
        EXPECT_NEAR(share / ArcsineShare(a, b), 1.0, 0.2) << "x from " << a << " to " << b;
    }
}

TEST(Histogram, ACycleFallsOnItsOwnColumnsAndIsToldSo) {
    const struct {
        float rate;
        int points;
    } cases[] = {{0.5F, 1}, {2.8F, 1}, {3.2F, 2}, {3.5F, 4}};
    for (const auto& c : cases) {
        const Histogram histogram = Count(c.rate, 0.3F);
        EXPECT_EQ(
            std::count_if(histogram.counts.begin(), histogram.counts.end(), [](int n) { return n > 0; }),
            c.points)
            << "r = " << c.rate;
        const HistogramSummary summary = Summary(c.rate, 0.3F);
        EXPECT_TRUE(summary.cycles) << "r = " << c.rate;
        EXPECT_EQ(summary.points, c.points) << "r = " << c.rate;
    }
    EXPECT_NEAR(Summary(2.8F, 0.3F).value, 1.0 - 1.0 / 2.8, 1e-6);
}

TEST(Histogram, ChaosIsToldByItsRangeAndItsMostVisitedPlaces) {
    const HistogramSummary summary = Summary(SweepRate(1999), 0.5F);
    EXPECT_FALSE(summary.cycles);
    EXPECT_LT(summary.lowest, 0.01F);
    EXPECT_GT(summary.highest, 0.99F);
    // The arcsine's two horns, at either end.
    ASSERT_EQ(summary.peaks, 2);
    EXPECT_LT(summary.places[0], 0.05);
    EXPECT_GT(summary.places[1], 0.95);
    EXPECT_TRUE(summary.arcsine);
    // A band of chaos: the two places at least 0.1 apart.
    const HistogramSummary band = Summary(3.6F, 0.5F);
    EXPECT_FALSE(band.cycles);
    EXPECT_GE(band.places[1] - band.places[0], 0.1);
    EXPECT_FALSE(band.arcsine);
}

// Stepped in single precision, the orbit at r = 3.7 from ½ falls onto a
// cycle of a few hundred floats, and every column would hold a multiple of
// its share: a handful of heights. The map's own density has many.
TEST(Histogram, AChaoticOrbitIsNotCountedOntoACycleOfFloats) {
    const Histogram histogram = Count(3.7F, 0.5F);
    const std::set<int> heights(histogram.counts.begin(), histogram.counts.end());
    EXPECT_GT(heights.size(), 100U);
}

TEST(Histogram, BarsRiseToTheirDensityAndACutBarEndsInOrange) {
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBlack);
    EXPECT_EQ(HistogramRow(0.0), 719);
    EXPECT_EQ(HistogramRow(1.0), 575);
    EXPECT_EQ(HistogramRow(5.0), 0);
    EXPECT_EQ(HistogramRow(50.0), 0);

    // At r = 3.2 each of the two columns holds half the values: far past 5.
    FrameOptions options = OrbitFrame(Map::Logistic());
    options.view = FrameView::Histogram;
    DrawFrame(3.2F, options);
    const Histogram histogram = Count(3.2F, 0.5F);
    int bars = 0;
    for (int c = 0; c < kHistogramColumns; ++c) {
        if (histogram.counts[static_cast<std::size_t>(c)] == 0) {
            EXPECT_EQ(screen.GetPixel(c, 100), kBlack) << "column " << c;
            continue;
        }
        ++bars;
        EXPECT_EQ(screen.GetPixel(c, 0), kTwinColor) << "column " << c;
        EXPECT_EQ(screen.GetPixel(c, 1), kLineColor) << "column " << c;
        EXPECT_EQ(screen.GetPixel(c, 719), kLineColor) << "column " << c;
    }
    EXPECT_EQ(bars, 2);
    // The grey line of density 1 where no bar stands.
    EXPECT_EQ(screen.GetPixel(10, 575), kGuideColor);

    // Chaos: a bar's top at its density, black above it.
    DrawFrame(3.7F, options);
    const Histogram chaos = Count(3.7F, 0.5F);
    const int column = 400;
    const int top = HistogramRow(HistogramDensity(chaos.counts[column]));
    ASSERT_GT(top, 0);
    EXPECT_EQ(screen.GetPixel(column, top), kLineColor);
    EXPECT_NE(screen.GetPixel(column, top - 1), kLineColor);
}

TEST(Histogram, TheArcsineIsDrawnForTheLogisticMapNearFourOnly) {
    EXPECT_TRUE(ShowsArcsine(SweepRate(1995), Map::Of(MapKind::Logistic)));
    EXPECT_FALSE(ShowsArcsine(SweepRate(1994), Map::Of(MapKind::Logistic)));
    EXPECT_FALSE(ShowsArcsine(SweepRate(1999), Map::Of(MapKind::Sine)));
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBlack);
    FrameOptions options = OrbitFrame(Map::Logistic());
    options.view = FrameView::Histogram;
    DrawFrame(SweepRate(1999), options);
    // The curve's lowest point, 2/π at x = ½, over the bars, and the curve
    // across every column; for the sine map only the cut bars' tops.
    const auto orange = [&buffer] {
        return std::count(buffer.Pixels().begin(), buffer.Pixels().end(), kTwinColor);
    };
    EXPECT_EQ(screen.GetPixel(359, HistogramRow(2.0 / M_PI)), kTwinColor);
    EXPECT_GE(orange(), kHistogramColumns - 1);
    options.map = Map::Of(MapKind::Sine);
    DrawFrame(SweepRate(1999), options);
    EXPECT_NE(screen.GetPixel(359, HistogramRow(2.0 / M_PI)), kTwinColor);
    EXPECT_LT(orange(), 100);
}

}  // namespace
