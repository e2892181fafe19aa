#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "raster/raster.h"
#include "support/screen_buffer.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

const CColor kBackground(10, 20, 30, 40);
const CColor kInk(0x80, 0x40, 0x20, 0x10);  // translucent: must be stored, not blended

struct LineCase {
    const char* name;
    std::array<int, 4> ends;  // x1, y1, x2, y2
    Points expected;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

Points Run(int from, int to, int x, int y, bool steep) {
    Points points;
    for (int v = from; from <= to ? v <= to : v >= to; v += from <= to ? 1 : -1) {
        points.emplace_back(steep ? x : v, steep ? v : y);
    }
    return points;
}

Points Diagonal(int x1, int y1, int n, int sy) {
    Points points;
    for (int i = 0; i < n; ++i) {
        points.emplace_back(x1 + i, y1 + i * sy);
    }
    return points;
}

// One case a row, the pixels in drawing order.
// clang-format off
std::vector<LineCase> Cases() {
    return {
        {"SinglePointDrawsNothing", {5, 5, 5, 5}, {}},
        {"HorizontalRight", {2, 3, 12, 3}, Run(2, 12, 0, 3, false)},
        {"HorizontalLeft", {12, 3, 2, 3}, Run(2, 12, 0, 3, false)},
        {"VerticalDown", {4, 2, 4, 20}, Run(2, 20, 4, 0, true)},
        {"VerticalUp", {4, 20, 4, 2}, Run(2, 20, 4, 0, true)},
        {"DiagonalDown", {2, 2, 8, 8}, Diagonal(2, 2, 7, 1)},
        {"DiagonalUp", {2, 8, 8, 2}, Diagonal(2, 8, 7, -1)},
        {"Flat", {1, 1, 11, 5},
         {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {8, 4}, {9, 4}, {10, 5}, {11, 5}}},
        {"Steep", {3, 2, 6, 12},
         {{3, 2}, {3, 3}, {4, 4}, {4, 5}, {4, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}, {6, 11}, {6, 12}}},
        // Drawing the other way round moves one pixel: the error steps on 0.
        {"SteepReversed", {6, 12, 3, 2},
         {{3, 2}, {3, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {5, 8}, {5, 9}, {5, 10}, {6, 11}, {6, 12}}},
        {"SteepLong", {0, 0, 10, 25},
         {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 7}, {3, 8}, {4, 9}, {4, 10},
          {4, 11}, {5, 12}, {5, 13}, {6, 14}, {6, 15}, {6, 16}, {7, 17}, {7, 18}, {8, 19}, {8, 20},
          {8, 21}, {9, 22}, {9, 23}, {10, 24}, {10, 25}}},
        {"TouchesLastColumnAndRow", {20, 27, 31, 31},
         {{20, 27}, {21, 27}, {22, 28}, {23, 28}, {24, 28}, {25, 29}, {26, 29}, {27, 30}, {28, 30},
          {29, 30}, {30, 31}, {31, 31}}},
    };
}
// clang-format on

class DrawLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(DrawLineTest, SetsExactlyTheLinePixelsWithTheColourUnchanged) {
    const LineCase& c = GetParam();
    ScreenBuffer buffer(32, 32, kBackground);

    const auto [x1, y1, x2, y2] = c.ends;
    DrawLine(x1, y1, x2, y2, kInk);

    const std::set<std::pair<int, int>> expected(c.expected.begin(), c.expected.end());
    ASSERT_EQ(buffer.PixelsOtherThan(kBackground), expected);
    for (const auto& [x, y] : expected) {
        EXPECT_EQ(screen.GetPixel(x, y).Packed(), kInk.Packed()) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, DrawLineTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(DrawLine, EveryLineStartsAndEndsOnItsEndPointsWithOnePixelPerMajorStep) {
    ScreenBuffer buffer(21, 21, kBackground);
    const int cx = 10;
    const int cy = 10;
    for (int x = 0; x < 21; ++x) {
        for (int y = 0; y < 21; ++y) {
            if (x == cx && y == cy) {
                continue;
            }
            for (const bool outward : {true, false}) {
                const int x1 = outward ? cx : x;
                const int y1 = outward ? cy : y;
                const int x2 = outward ? x : cx;
                const int y2 = outward ? y : cy;
                screen.Clear(kBackground);
                DrawLine(x1, y1, x2, y2, kInk);
                const auto set = buffer.PixelsOtherThan(kBackground);
                const auto major = static_cast<std::size_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1)));
                ASSERT_EQ(set.size(), major + 1) << x1 << "," << y1 << " -> " << x2 << "," << y2;
                ASSERT_TRUE(set.count({x1, y1}) == 1 && set.count({x2, y2}) == 1)
                    << x1 << "," << y1 << " -> " << x2 << "," << y2;
            }
        }
    }
}

}  // namespace
