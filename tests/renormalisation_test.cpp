#include "app/renormalisation.h"
#include "app/orbit_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "app/frame.h"
#include "diagram/period_doubling.h"
#include "maps/orbit.h"
#include "support/screen_buffer.h"

namespace {

const CColor kBlack(0, 0, 0, 255);

// The row the picture gives rescaled y: kRenormalisationTop on row 0, one
// unit lower on row 719.
double Row(double y) { return (kRenormalisationTop - y) * kPixelScale; }

struct Case {
    MapKind map;
    double alpha;  // Feigenbaum's α for the map's top
    int top;
    double lastApart;  // the most the last two levels may lie apart
};

// Each doubling map's levels draw together: their distances shrink from one
// pair to the next down to a small one, rescaled by the map's own α, which
// is Feigenbaum's for its top.
TEST(Renormalisation, TheLevelsDrawTogetherRescaledByTheMapsOwnAlpha) {
    for (const Case& c :
         {Case{MapKind::Logistic, -2.502907875, 2, 2e-4}, Case{MapKind::Sine, -2.502907875, 2, 2e-4},
          Case{MapKind::Quartic, -1.690302971, 4, 3e-4}}) {
        const Renormalisation& levels = RenormalisationOf(Map::Of(c.map));
        SCOPED_TRACE(MapId(c.map));
        ASSERT_TRUE(levels.shown);
        EXPECT_NEAR(levels.alpha, c.alpha, 1e-4);
        EXPECT_EQ(levels.alpha, PeriodDoublingCascade(Map::Of(c.map)).scalings[kLastDoubling]);
        EXPECT_EQ(levels.top, c.top);
        EXPECT_EQ(levels.apart[0], 0.0);
        for (std::size_t n = 2; n < levels.apart.size(); ++n) {
            EXPECT_LT(levels.apart[n], levels.apart[n - 1]) << "levels " << n - 1 << " and " << n;
        }
        EXPECT_GT(levels.apart[1], 0.02) << "the first two are seen apart";
        EXPECT_LT(levels.apart.back(), c.lastApart);
        EXPECT_GT(levels.apart.back(), 0.0);
    }
}

// gₙ(u) = αⁿ·(f^(2ⁿ)(½ + u/αⁿ) − ½), each level from its own Rₙ: at u = 0
// the top, 0, of every level (the odd ones turned back over: f^(2ⁿ) has a
// minimum at ½ there), and level 0 the map itself over the whole of [0, 1].
TEST(Renormalisation, EachLevelIsTheIterateAtItsSuperstableRateRescaled) {
    EXPECT_EQ(RenormalisationU(0), -0.5);
    EXPECT_EQ(RenormalisationU(360), 0.0);
    EXPECT_EQ(RenormalisationU(720), 0.5);
    const Renormalisation& levels = RenormalisationOf(Map::Of(MapKind::Logistic));
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Of(MapKind::Logistic));
    for (int n = 0; n < kRenormalisationLevels; ++n) {
        const auto& curve = levels.curves[static_cast<std::size_t>(n)];
        EXPECT_NEAR(curve[360], 0.0, 1e-9) << "level " << n;
        EXPECT_EQ(*std::max_element(curve.begin() + 300, curve.begin() + 421), curve[360]) << "level " << n;
        // A column off the middle, by hand.
        const double scale = std::pow(levels.alpha, n);
        const double r = cascade.rates[static_cast<std::size_t>(n)];
        double x = 0.5 + 0.25 / scale;
        for (int k = 0; k < (1 << n); ++k) {
            x = r * x * (1.0 - x);
        }
        EXPECT_NEAR(curve[540], scale * (x - 0.5), 1e-12) << "level " << n;
        EXPECT_LT(curve[540], -0.1) << "level " << n << " lies below its top";
    }
    // Level 0: 2x(1 − x) − ½ = −2u², over x from 0 to 1.
    EXPECT_EQ(levels.curves[0][0], -0.5);
    EXPECT_EQ(levels.curves[0][720], -0.5);
}

// Every level of every map lies within the picture's rows, so that its lines
// stay inside the buffer; the last level, white, over the others on every
// column, and the axes in grey; the same picture at every rate.
TEST(Renormalisation, DrawsEveryLevelInsideThePictureTheLastOverTheOthers) {
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBlack);
    for (const MapKind map : {MapKind::Logistic, MapKind::Sine, MapKind::Quartic}) {
        SCOPED_TRACE(MapId(map));
        const Renormalisation& levels = RenormalisationOf(Map::Of(map));
        for (const auto& curve : levels.curves) {
            for (const double y : curve) {
                ASSERT_GE(Row(y), 0.0);
                ASSERT_LE(Row(y), kPixelScale);
            }
        }
        FrameOptions options = OrbitFrame(Map::Logistic());
        options.view = FrameView::Renormalisation;
        options.map = Map::Of(map);
        DrawFrame(3.2F, options);
        const std::vector<CColor> first(buffer.Pixels().begin(), buffer.Pixels().end());
        for (int column = 0; column < kScreenWidth; ++column) {
            const auto row =
                static_cast<int>(std::lround(Row(levels.curves.back()[static_cast<std::size_t>(column)])));
            EXPECT_EQ(screen.GetPixel(column, row), kLineColor) << "column " << column;
        }
        EXPECT_EQ(screen.GetPixel(10, 180), kGuideColor);
        EXPECT_EQ(screen.GetPixel(360, 10), kGuideColor);
        for (int n = 0; n < kRenormalisationLevels; ++n) {
            EXPECT_TRUE(std::count(buffer.Pixels().begin(), buffer.Pixels().end(), RenormalisationColor(n)) >
                        0)
                << "level " << n;
        }
        DrawFrame(3.9F, options);
        EXPECT_TRUE(std::equal(first.begin(), first.end(), buffer.Pixels().begin()))
            << "the same at every rate";
    }
    EXPECT_EQ(RenormalisationColor(0), CColor(128, 64, 0, 255));
    EXPECT_EQ(RenormalisationColor(kRenormalisationLevels - 1), kLineColor);
}

// The maps' pictures differ: the quartic's flat top gives another g.
TEST(Renormalisation, TheQuarticsCurveIsAnotherG) {
    const Renormalisation& logistic = RenormalisationOf(Map::Of(MapKind::Logistic));
    const Renormalisation& sine = RenormalisationOf(Map::Of(MapKind::Sine));
    const Renormalisation& quartic = RenormalisationOf(Map::Of(MapKind::Quartic));
    // Halfway out, the quartic's g is flatter than the rounded tops', whose
    // gs are the same function but for a stretch.
    EXPECT_GT(quartic.curves.back()[540], logistic.curves.back()[540] + 0.05);
    EXPECT_NE(sine.curves.back()[540], logistic.curves.back()[540]);
}

// The tent map does not double: an empty picture.
TEST(Renormalisation, TheTentHasNone) {
    const Renormalisation& tent = RenormalisationOf(Map::Of(MapKind::Tent));
    EXPECT_FALSE(tent.shown);
    EXPECT_EQ(tent.alpha, 0.0);
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBlack);
    FrameOptions options = OrbitFrame(Map::Logistic());
    options.view = FrameView::Renormalisation;
    options.map = Map::Of(MapKind::Tent);
    DrawFrame(3.2F, options);
    EXPECT_TRUE(buffer.PixelsOtherThan(kBackgroundColor).empty());
}

}  // namespace
