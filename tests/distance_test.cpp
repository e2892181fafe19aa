#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "app/distance.h"
#include "app/frame.h"
#include "app/orbit_picture.h"
#include "diagram/long_run.h"
#include "diagram/lyapunov.h"
#include "support/screen_buffer.h"

namespace {

// The distance's summary for the logistic map, with λ and the period that
// the frame's account gives it.
DistanceSummary Measure(float rate, int start) {
    const LongRun run = LongRunAt(Map::Of(MapKind::Logistic), rate, StartValue(start));
    return MeasureDistance(rate, start, Map::Of(MapKind::Logistic), run.lambda, run.kind.period);
}

TEST(Distance, RowsRunFromOneOnTopToOneHundredMillionthAtTheBottom) {
    EXPECT_EQ(DistanceRow(1.0), 0);
    EXPECT_EQ(DistanceRow(1e-4), 359);
    EXPECT_EQ(DistanceRow(1e-8), 719);
    EXPECT_EQ(DistanceRow(1e-12), 719);
    EXPECT_EQ(DistanceRow(0.0), 719);
}

// Where nearby starts part, the distance grows by about e^λ a step until it
// passes 0.1; where they draw together, it shrinks by about e^λ until single
// precision's rounding takes over. From x₀ = ½, the hump's top, the first
// step is left out: there f′ = 0.
TEST(Distance, TheMeasuredFactorIsAboutTheOneThatLambdaPredicts) {
    const struct {
        float rate;
        int start;
    } cases[] = {{3.8F, 500}, {3.8F, 700}, {3.9F, 500}, {3.6F, 500}, {2.8F, 300}};
    for (const auto& c : cases) {
        const DistanceSummary summary = Measure(c.rate, c.start);
        ASSERT_GT(summary.last, 1) << "r = " << c.rate;
        const double predicted = std::exp(Lyapunov(Map::Logistic(), c.rate));
        EXPECT_NEAR(summary.factor / predicted, 1.0, 0.2)
            << "r = " << c.rate << " from " << c.start << ", to step " << summary.last;
    }
    // At 3.8 the distance passes 0.1 within the steps shown.
    EXPECT_LT(Measure(3.8F, 500).last, 30);
    // Where the twin starts on the orbit's own values, nothing is measured.
    EXPECT_EQ(Measure(0.0F, 500).last, 0);
}

TEST(Distance, DrawsTheDistanceOverLambdasLineAndTheDecades) {
    const CColor black(0, 0, 0, 255);
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, black);
    FrameOptions options = OrbitFrame(Map::Logistic());
    options.view = FrameView::Distance;
    options.twin = true;
    DrawFrame(3.8F, options);
    const OrbitValues x = Orbit(Map::Logistic(), 3.8F, StartValue(500));
    const OrbitValues y = Orbit(Map::Logistic(), 3.8F, StartValue(501));
    const auto apart = [&x, &y](int n) {
        return std::fabs(static_cast<double>(x[static_cast<std::size_t>(n)]) -
                         y[static_cast<std::size_t>(n)]);
    };
    EXPECT_EQ(screen.GetPixel(0, DistanceRow(apart(0))), kLineColor);
    EXPECT_EQ(screen.GetPixel(720, DistanceRow(apart(72))), kLineColor);
    // A decade's grey line, and λ's orange line, climbing from the distance
    // at step 1: 9 steps on, e^(9λ) times as far.
    EXPECT_EQ(screen.GetPixel(715, 89), kGuideColor);
    const double tenSteps = apart(1) * std::exp(9.0 * Lyapunov(Map::Logistic(), 3.8F));
    int orange = 0;
    for (int row = DistanceRow(tenSteps) - 1; row <= DistanceRow(tenSteps) + 1; ++row) {
        orange += screen.GetPixel(100, row) == kTwinColor ? 1 : 0;
    }
    EXPECT_GE(orange, 1);
    // Where λ = −∞ no line can be drawn: no orange at all.
    DrawFrame(2.0F, options);
    for (const CColor c : buffer.Pixels()) {
        ASSERT_NE(c, kTwinColor);
    }
}

}  // namespace
