#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/frame.h"
#include "app/orbit_picture.h"
#include "maps/orbit.h"
#include "support/screen_buffer.h"

namespace {

// Every rate of one sweep, in order, starting from 0.
std::vector<float> SweepRates() {
    std::vector<float> rates;
    float rate = 0.0F;
    do {
        rates.push_back(rate);
        rate = NextRate(rate);
    } while (rate != 0.0F && rates.size() <= 10000);
    return rates;
}

TEST(RateSweep, TakesTwoThousandSinglePrecisionStepsAndWrapsBeforeFour) {
    const std::vector<float> rates = SweepRates();
    ASSERT_EQ(rates.size(), static_cast<std::size_t>(kSweepLength));
    EXPECT_EQ(rates[1], 0.002F);
    EXPECT_GT(rates.back(), 3.998F);
    EXPECT_LT(rates.back(), 3.999F);
    EXPECT_EQ(NextRate(rates.back()), 0.0F);
    EXPECT_TRUE(std::is_sorted(rates.begin(), rates.end()));
}

TEST(OrbitSegments, FirstFrameFallsToTheBottomRowAndStaysThere) {
    const OrbitPolyline segments = OrbitSegments(Map::Logistic(), 0.0F);
    EXPECT_EQ(segments[0].y1, 359);
    EXPECT_EQ(segments[0].y2, 719);
    for (int k = 1; k < kSegments; ++k) {
        const Segment& s = segments[static_cast<std::size_t>(k)];
        EXPECT_EQ(s.y1, 719) << "segment " << k;
        EXPECT_EQ(s.y2, 719) << "segment " << k;
    }
}

TEST(OrbitSegments, SecondFrameStepsToRow718) {
    const OrbitPolyline segments = OrbitSegments(Map::Logistic(), 0.002F);
    EXPECT_EQ(segments[0].y1, 359);
    EXPECT_EQ(segments[0].y2, 718);
    EXPECT_EQ(segments[1].y1, 718);
    EXPECT_EQ(segments[1].y2, 718);
    for (const Segment& s : segments) {
        EXPECT_GE(s.y2, 718);
    }
}

TEST(OrbitSegments, TheThreeRatesNearestTwoDrawAStraightLineOnRow359) {
    std::vector<float> rates = SweepRates();
    std::sort(rates.begin(), rates.end(),
              [](float a, float b) { return std::fabs(a - 2.0F) < std::fabs(b - 2.0F); });
    for (int i = 0; i < 3; ++i) {
        for (const Segment& s : OrbitSegments(Map::Logistic(), rates[static_cast<std::size_t>(i)])) {
            EXPECT_EQ(s.y1, 359) << "rate " << rates[static_cast<std::size_t>(i)];
            EXPECT_EQ(s.y2, 359) << "rate " << rates[static_cast<std::size_t>(i)];
        }
    }
}

TEST(OrbitSegments, RatesBelowOneDriveTheOrbitDownTowardsTheBottomRow) {
    for (const float rate : SweepRates()) {
        if (rate >= 1.0F) {
            break;
        }
        const OrbitPolyline segments = OrbitSegments(Map::Logistic(), rate);
        for (const Segment& s : segments) {
            ASSERT_GE(s.y2, s.y1) << "rate " << rate << " rises at column " << s.x1;
        }
        if (rate <= 0.5F) {
            EXPECT_GE(segments.back().y2, 718) << "rate " << rate;
        }
    }
}

TEST(OrbitSegments, EverySegmentOfTheSweepIsInsideTheScreenAndSharesItsJoints) {
    for (const float rate : SweepRates()) {
        const OrbitPolyline segments = OrbitSegments(Map::Logistic(), rate);
        EXPECT_EQ(segments[0].y1, 359) << "rate " << rate;
        for (int k = 0; k < kSegments; ++k) {
            const Segment& s = segments[static_cast<std::size_t>(k)];
            ASSERT_EQ(s.x1, k * kSegmentWidth) << "rate " << rate;
            ASSERT_EQ(s.x2, s.x1 + kSegmentWidth) << "rate " << rate;
            ASSERT_TRUE(s.y1 >= 0 && s.y1 < kScreenHeight && s.y2 >= 0 && s.y2 < kScreenHeight)
                << "rate " << rate << " segment " << k;
            if (k + 1 < kSegments) {
                ASSERT_EQ(s.y2, segments[static_cast<std::size_t>(k) + 1].y1)
                    << "rate " << rate << " joint " << k + 1;
            }
        }
        EXPECT_EQ(segments.back().x2, kScreenWidth - 1);
    }
}

// True when some line pixel of column x touches (8-neighbourhood) a line
// pixel of column x - 1. Only the rows that the segments through those
// columns span can hold line pixels, so only they are searched.
bool ColumnJoinsPrevious(const std::vector<CColor>& frame, const OrbitPolyline& segments, int x) {
    const Segment& s = segments[static_cast<std::size_t>(std::min((x - 1) / kSegmentWidth, kSegments - 1))];
    const int top = std::max(std::min(s.y1, s.y2) - 1, 0);
    const int bottom = std::min(std::max(s.y1, s.y2) + 1, kBottomRow);
    const auto at = [&frame](int column, int row) {
        return frame[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * kScreenWidth] ==
               kLineColor;
    };
    for (int y = top; y <= bottom; ++y) {
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, kBottomRow); ++ny) {
            if (at(x, y) && at(x - 1, ny)) {
                return true;
            }
        }
    }
    return false;
}

TEST(DrawFrame, EveryFrameOfTheSweepIsAnUnbrokenPolyline) {
    ScreenBuffer buffer(kScreenWidth, kScreenHeight, CColor(1, 2, 3, 4));
    for (const float rate : SweepRates()) {
        DrawFrame(rate, OrbitFrame(Map::Logistic()));
        const OrbitPolyline segments = OrbitSegments(Map::Logistic(), rate);
        for (int x = 1; x < kScreenWidth; ++x) {
            ASSERT_TRUE(ColumnJoinsPrevious(buffer.Pixels(), segments, x))
                << "rate " << rate << " column " << x;
        }
    }
}

TEST(DrawFrame, FramesAreWhiteOnOpaqueBlackOnly) {
    ScreenBuffer buffer(kScreenWidth, kScreenHeight, CColor(1, 2, 3, 4));
    for (const float rate : {0.0F, 1.5F, 3.2F, 3.5F, 3.83F, 3.99F}) {
        DrawFrame(rate, OrbitFrame(Map::Logistic()));
        for (const CColor pixel : buffer.Pixels()) {
            ASSERT_TRUE(pixel == kBackgroundColor || pixel == kLineColor) << "rate " << rate;
        }
    }
}

TEST(DrawFrame, FirstFrameIsOneFallingSegmentThenTheBottomRow) {
    ScreenBuffer buffer(kScreenWidth, kScreenHeight, CColor(1, 2, 3, 4));
    DrawFrame(0.0F, OrbitFrame(Map::Logistic()));
    const auto white = buffer.PixelsOtherThan(kBackgroundColor);
    // The fall from (0, 359) to (10, 719) is steep: one pixel per row.
    EXPECT_EQ(white.size(), (719U - 359U + 1U) + (720U - 10U));
    EXPECT_EQ(white.count({0, 359}), 1U);
    for (int x = 10; x <= 720; ++x) {
        EXPECT_EQ(white.count({x, 719}), 1U) << x;
    }
}

}  // namespace
