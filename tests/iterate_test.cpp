#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/frame.h"
#include "app/orbit_picture.h"
#include "maps/iterate.h"
#include "support/screen_buffer.h"

namespace {

// Where fⁿ meets the diagonal: the fixed points of f, then each period's
// cycles. Just past 1 + √8 ≈ 3.8284, f³ has come down to touch the diagonal
// and crossed it: the two 3-cycles, one stable and one not, are born.
TEST(NthIterate, CountsWhereFnMeetsTheDiagonalAndTheCyclesThere) {
    const struct {
        float rate;
        int n;
        int points;
        std::vector<DiagonalCycles> periods;
    } cases[] = {
        {3.830F, 3, 8, {{1, 2}, {3, 2}}},
        {3.820F, 3, 2, {{1, 2}}},
        {3.2F, 2, 4, {{1, 2}, {2, 1}}},
        {2.8F, 2, 2, {{1, 2}}},
        {0.5F, 4, 1, {{1, 1}}},
        {3.5F, 4, 8, {{1, 2}, {2, 1}, {4, 1}}},
        {4.0F, 8, 256, {}},
    };
    for (const auto& c : cases) {
        const DiagonalMeetings meetings = MeetDiagonal(Map::Logistic(), c.rate, c.n);
        EXPECT_EQ(meetings.points, c.points) << "r = " << c.rate << ", n = " << c.n;
        if (!c.periods.empty()) {
            EXPECT_EQ(meetings.periods, c.periods) << "r = " << c.rate << ", n = " << c.n;
        }
    }
}

TEST(NthIterate, EveryMapsFnMeetsTheDiagonalAtItsCycles) {
    // The tent at r = 4 doubles its slope at each step: 2ⁿ crossings.
    EXPECT_EQ(MeetDiagonal(Map::Of(MapKind::Tent), 4.0F, 5).points, 32);
    // Below its first doubling each map has its two fixed points only.
    for (const MapKind map : {MapKind::Sine, MapKind::Quartic}) {
        EXPECT_EQ(MeetDiagonal(Map::Of(map), 2.5F, 2).points, 2) << MapId(map);
    }
}

TEST(NthIterate, TheCobwebOfFnDrawsItsCurveAtEveryColumnAndEveryNthStep) {
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, CColor(0, 0, 0, 255));
    FrameOptions options = OrbitFrame(Map::Logistic());
    options.view = FrameView::Cobweb;
    options.cobwebN = 3;
    options.startThousandths = 200;
    const float rate = 3.83F;
    DrawFrame(rate, options);
    for (const int column : {50, 200, 333, 600}) {
        const auto u = static_cast<float>(column / 719.0);
        const CColor pixel = screen.GetPixel(
            column, ValueRow(Map::Logistic().Ranges(), NthIterate(Map::Of(MapKind::Logistic), rate, u, 3)));
        EXPECT_TRUE(pixel == kGuideColor || pixel == kLineColor) << "column " << column;
    }
    // The staircase stands on x₀, then on x₃, x₆, …: never on x₁.
    const OrbitValues x = Orbit(Map::Logistic(), rate, StartValue(200));
    EXPECT_EQ(screen.GetPixel(CobwebColumn(Map::Logistic().Ranges(), x[0]), 719), kLineColor);
    EXPECT_EQ(screen.GetPixel(CobwebColumn(Map::Logistic().Ranges(), x[3]),
                              ValueRow(Map::Logistic().Ranges(), x[6])),
              kLineColor);
    EXPECT_EQ(screen.GetPixel(CobwebColumn(Map::Logistic().Ranges(), x[1]),
                              ValueRow(Map::Logistic().Ranges(), x[2])),
              CColor(0, 0, 0, 255));
    // No twin asked for, so no orange.
    EXPECT_EQ(std::count(buffer.Pixels().begin(), buffer.Pixels().end(), kTwinColor), 0);
    // n = 1 is the cobweb of f itself.
    options.cobwebN = 1;
    DrawFrame(rate, options);
    EXPECT_EQ(screen.GetPixel(CobwebColumn(Map::Logistic().Ranges(), x[1]),
                              ValueRow(Map::Logistic().Ranges(), x[2])),
              kLineColor);
}

}  // namespace
