#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "raster/raster.h"
#include "support/screen_buffer.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

const CColor kBackground(10, 20, 30, 40);
const CColor kInk(0x80, 0x40, 0x20, 0x10);  // translucent: must be stored, not blended
constexpr int kSize = 24;

enum class Shape { kOutline, kFill };

struct RectCase {
    const char* name;
    Shape shape;
    int x1, y1, x2, y2;
    PixelSet expected;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

// Every pixel with x in [x1, x2] and y in [y1, y2].
PixelSet Box(int x1, int y1, int x2, int y2) {
    PixelSet pixels;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            pixels.emplace(x, y);
        }
    }
    return pixels;
}

PixelSet Union(PixelSet a, const PixelSet& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The inclusive outline of a box whose corners are in order.
PixelSet Outline(int x1, int y1, int x2, int y2) {
    return Union(Union(Box(x1, y1, x2, y1), Box(x1, y2, x2, y2)),
                 Union(Box(x1, y1, x1, y2), Box(x2, y1, x2, y2)));
}

std::vector<RectCase> Cases() {
    return {
        {"OutlineSinglePixel", Shape::kOutline, 3, 3, 3, 3, {{3, 3}}},
        {"FillSinglePointIsEmpty", Shape::kFill, 3, 3, 3, 3, {}},
        {"OutlineOneRow", Shape::kOutline, 2, 5, 9, 5, Box(2, 5, 9, 5)},
        {"FillOneRowIsEmpty", Shape::kFill, 2, 5, 9, 5, {}},
        {"OutlineOneColumnTwoRows", Shape::kOutline, 3, 3, 3, 4, {{3, 3}, {3, 4}}},
        {"OutlineOneColumn", Shape::kOutline, 6, 2, 6, 9, Box(6, 2, 6, 9)},
        {"Outline", Shape::kOutline, 13, 15, 21, 19, Outline(13, 15, 21, 19)},
        // The same four numbers fill the outline's area less its last row and column.
        {"Fill", Shape::kFill, 13, 15, 21, 19, Box(13, 15, 20, 18)},
        {"OutlineReversedColumnsKeepsOnlyTheSides", Shape::kOutline, 5, 2, 3, 9,
         Union(Box(5, 3, 5, 8), Box(3, 3, 3, 8))},
        {"OutlineReversedRowsKeepsOnlyTheRows", Shape::kOutline, 3, 9, 5, 2,
         Union(Box(3, 9, 5, 9), Box(3, 2, 5, 2))},
        {"FillReversedColumnsIsEmpty", Shape::kFill, 5, 2, 3, 9, {}},
        {"FillReversedRowsIsEmpty", Shape::kFill, 3, 9, 5, 2, {}},
        {"OutlineOnTheLastRowAndColumn", Shape::kOutline, 20, 18, kSize - 1, kSize - 1,
         Outline(20, 18, kSize - 1, kSize - 1)},
        {"FillUpToTheLastRowAndColumn", Shape::kFill, 20, 18, kSize, kSize,
         Box(20, 18, kSize - 1, kSize - 1)},
        {"FillWholeBuffer", Shape::kFill, 0, 0, kSize, kSize, Box(0, 0, kSize - 1, kSize - 1)},
    };
}

class RectTest : public testing::TestWithParam<RectCase> {};

TEST_P(RectTest, SetsExactlyTheShapesPixelsWithTheColourUnchanged) {
    const RectCase& c = GetParam();
    ScreenBuffer buffer(kSize, kSize, kBackground);

    if (c.shape == Shape::kOutline) {
        DrawRect(c.x1, c.y1, c.x2, c.y2, kInk);
    } else {
        FillRect(c.x1, c.y1, c.x2, c.y2, kInk);
    }

    ASSERT_EQ(buffer.PixelsOtherThan(kBackground), c.expected);
    for (const auto& [x, y] : c.expected) {
        EXPECT_EQ(screen.GetPixel(x, y).Packed(), kInk.Packed()) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, RectTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RectCase>& info) { return info.param.name; });

}  // namespace
