#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/histogram.h"
#include "app/numbers_csv.h"
#include "app/orbit_picture.h"
#include "app/rate_account.h"
#include "diagram/lyapunov.h"
#include "diagram/period_doubling.h"
#include "diagram_picture/diagram_columns.h"
#include "maps/map.h"
#include "support/picture_hash.h"
#include "support/rate_pictures.h"
#include "support/screen_buffer.h"

namespace {

Map Typed(const char* text, double r1, double r2, double x1, double x2) {
    const Map::Typed typed = Map::FromFormula(text, r1, r2, x1, x2);
    if (!typed.map) {
        ADD_FAILURE() << text << ": " << formula::Describe(typed.error);
        return Map::Logistic();
    }
    return *typed.map;
}

const Map& TypedLogistic() {
    static const Map map = Typed("r*x*(1-x)", 0.0, 4.0, 0.0, 1.0);
    return map;
}

// Each CSV row's fields but λ's (the fourth of six), which comes from f′ by
// another order of operations.
std::vector<std::string> WithoutLambda(const std::string& csv) {
    std::istringstream text(csv);
    std::vector<std::string> rows;
    for (std::string line; std::getline(text, line);) {
        std::istringstream fields(line);
        std::string row;
        int i = 0;
        for (std::string field; std::getline(fields, field, ','); ++i) {
            if (i != 2) {
                row += field + ",";
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Typed as r·x·(1 − x) over [0, 4] × [0, 1], the logistic map steps in the
// same order as the built-in one: its frames are the recorded pictures.
TEST(TypedMap, TheTypedLogisticMapDrawsTheRecordedFrames) {
    const std::vector<std::string> lines = RecordedLines(VANTREEL_TEST_DATA "/rate_hashes.txt");
    int compared = 0;
    for (const std::string& line : lines) {
        std::optional<RecordedRatePicture> picture = ReadRatePicture(line);
        ASSERT_TRUE(picture) << line;
        if (picture->id != "logistic") {
            continue;
        }
        const double rate = picture->rate;
        const std::string& recorded = picture->hash;
        FrameOptions& options = picture->options;
        options.map = TypedLogistic();
        // (the closed form of the density at r = 4 is drawn over the
        // built-in logistic map's histogram only)
        if (options.view == FrameView::Histogram && ShowsArcsine(rate, Map::Logistic())) {
            EXPECT_FALSE(ShowsArcsine(rate, TypedLogistic()));
            continue;
        }
        const ScreenBuffer buffer(kScreenWidth, kScreenHeight, CColor(0, 0, 0, 255));
        DrawFrame(AnyRate(rate), options);
        EXPECT_EQ(PictureHashText(buffer.Pixels()), recorded) << line;
        ++compared;
    }
    EXPECT_EQ(compared, 2);
    // and the built-in map's pictures in every view, at sweep frames (in
    // single precision) and between them (in double)
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, CColor(0, 0, 0, 255));
    const auto same = [&buffer](Rate rate, FrameView view) {
        FrameOptions builtIn{view, kDefaultStart, true, Map::Logistic(), 2};
        FrameOptions typed = builtIn;
        typed.map = TypedLogistic();
        DrawFrame(rate, builtIn);
        const std::string expected = PictureHashText(buffer.Pixels());
        DrawFrame(rate, typed);
        EXPECT_EQ(PictureHashText(buffer.Pixels()), expected)
            << "rate " << rate.value << " view " << static_cast<int>(view);
    };
    for (const FrameView view :
         {FrameView::Orbit, FrameView::Cobweb, FrameView::Histogram, FrameView::Distance}) {
        for (int frame = 0; frame < 1995; frame += 133) {
            same(FrameRate(frame), view);
        }
        for (const double rate : {2.95, 3.2, 3.56995, 3.7, 3.83}) {
            same(AnyRate(rate), view);
        }
    }
}

// Its diagram's numbers: rate, period, lowest and highest the same bytes,
// λ within 1e-12, on the whole diagram (floats) and on zoomed views (doubles);
// and the diagram's rows the same pixels.
TEST(TypedMap, TheTypedLogisticMapsDiagramIsTheBuiltInOnes) {
    for (const DiagramView& view :
         {DiagramView{}, DiagramView{3.82, 3.87, 0.0, 1.0}, DiagramView{3.5, 3.6, 0.3, 0.9}}) {
        const std::string builtIn = DiagramCsv(view, Map::Logistic());
        const std::string typed = DiagramCsv(view, TypedLogistic());
        EXPECT_EQ(WithoutLambda(typed), WithoutLambda(builtIn)) << view.r1 << " " << view.r2;
        for (int c = 0; c < kDiagramWidth; c += 7) {
            const double rate = DiagramColumnRate(view, c);
            const double expected = IsWholeDiagram(view) ? Lyapunov(Map::Logistic(), static_cast<float>(rate))
                                                         : Lyapunov(Map::Logistic(), rate,
                                                                    DiagramViewCounts(Map::Logistic(), view));
            const double got = IsWholeDiagram(view) ? Lyapunov(TypedLogistic(), static_cast<float>(rate))
                                                    : Lyapunov(TypedLogistic(), rate,
                                                               DiagramViewCounts(Map::Logistic(), view));
            if (std::isinf(expected)) {
                EXPECT_EQ(got, expected) << "column " << c;
            } else {
                EXPECT_NEAR(got, expected, 1e-12) << "column " << c;
            }
        }
        const std::vector<CColor> builtInPixels = DrawDiagram(Map::Logistic(), view);
        const std::vector<CColor> typedPixels = DrawDiagram(TypedLogistic(), view);
        const std::size_t rows = std::size_t{kDiagramWidth} * kDiagramHeight;
        EXPECT_TRUE(std::equal(builtInPixels.begin(),
                               builtInPixels.begin() + static_cast<std::ptrdiff_t>(rows),
                               typedPixels.begin()))
            << view.r1 << " " << view.r2;
    }
}

// A typed map's diagram, its strip of λ too, is the same bytes as recorded:
// the whole map's float columns and every other view's double ones, over
// formulas of each kind of operation and orbits that leave.
TEST(TypedMap, TypedMapsDiagramsHaveTheRecordedBytes) {
    const std::vector<std::string> lines = RecordedLines(VANTREEL_TEST_DATA "/typed_diagram_hashes.txt");
    ASSERT_GE(lines.size(), 9U) << "tests/data/typed_diagram_hashes.txt";
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string text;
        MapRanges ranges;
        DiagramView view;
        std::string recorded;
        fields >> text >> ranges.r1 >> ranges.r2 >> ranges.x1 >> ranges.x2 >> view.r1 >> view.r2 >> view.x1 >>
            view.x2 >> recorded;
        ASSERT_TRUE(fields) << line;
        const Map map = Typed(text.c_str(), ranges.r1, ranges.r2, ranges.x1, ranges.x2);
        ASSERT_TRUE(IsValidDiagramView(map, view)) << line;
        EXPECT_EQ(PictureHashText(DrawDiagram(map, view)), recorded) << line;
    }
}

// A typed map's view drawn a few columns at a time (its blocks of 40
// columns and of 8 mixed in each slice) ends as the whole drawing.
TEST(TypedMap, ADiagramDrawnInSlicesEndsAsTheWholeDrawing) {
    const Map cosine = Typed("r*cos(x)", 0.0, 3.0, -3.0, 3.0);
    const DiagramView view{2.0, 2.0005, -3.0, 3.0};
    ASSERT_GT(DiagramViewCounts(cosine, view).warmUp, kDiagramWarmUp);
    std::vector<CColor> expected;
    DrawDiagramAsRgba(cosine, view, expected, true);
    DiagramDrawing drawing;
    ASSERT_TRUE(drawing.Start(cosine, view, true));
    EXPECT_NE(drawing.Pixels(), expected);
    int left = kDiagramWidth;
    for (const int columns : {100, 44, 1, 300, 1000}) {
        const int before = left;
        left = drawing.Continue(columns);
        EXPECT_EQ(before - left, std::min(before, (columns + 7) / 8 * 8)) << columns;
    }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(drawing.Pixels(), expected);
}

// A typed map's critical points: where f′ changes sign inside its x range at
// the top of its r range; one hump is exactly one.
TEST(TypedMap, FindsTheCriticalPointsAndTellsTheHumps) {
    const struct {
        const char* text;
        MapRanges ranges;
        std::vector<double> critical;
        HumpReason hump;
    } cases[] = {
        {"r*x*(1-x)", {0.0, 4.0, 0.0, 1.0}, {0.5}, HumpReason::None},
        {"r/4*(1-abs(2*x-1)^4)", {0.0, 4.0, 0.0, 1.0}, {0.5}, HumpReason::None},
        {"x*exp(r*(1-x))", {0.0, 4.0, 0.0, 6.0}, {0.25}, HumpReason::None},
        {"r*x - x^3", {0.0, 3.0, -2.0, 2.0}, {-1.0, 1.0}, HumpReason::SeveralHumps},
        {"r*x", {0.0, 4.0, 0.0, 1.0}, {}, HumpReason::NoHump},
    };
    for (const auto& c : cases) {
        const Map map = Typed(c.text, c.ranges.r1, c.ranges.r2, c.ranges.x1, c.ranges.x2);
        ASSERT_EQ(map.CriticalPoints().size(), c.critical.size()) << c.text;
        for (std::size_t i = 0; i < c.critical.size(); ++i) {
            EXPECT_NEAR(map.CriticalPoints()[i], c.critical[i], 1e-12) << c.text;
        }
        EXPECT_EQ(map.Hump(), c.hump) << c.text;
        EXPECT_EQ(map.OneHump(), c.hump == HumpReason::None) << c.text;
        EXPECT_FALSE(map.Builtin()) << c.text;
        EXPECT_EQ(map.Formula(), c.text);
    }
}

TEST(TypedMap, AFormulaThatDoesNotParseGivesItsErrorAndPlace) {
    const Map::Typed typed = Map::FromFormula("r*x*(1-y)", 0.0, 4.0, 0.0, 1.0);
    EXPECT_FALSE(typed.map);
    EXPECT_EQ(typed.error.code, formula::ErrorCode::UnknownName);
    EXPECT_EQ(typed.error.position, 8);
    for (const MapRanges& ranges : {MapRanges{4.0, 0.0, 0.0, 1.0}, MapRanges{0.0, 4.0, 1.0, 1.0},
                                    MapRanges{0.0, std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0}}) {
        EXPECT_FALSE(Map::FromFormula("r*x*(1-x)", ranges.r1, ranges.r2, ranges.x1, ranges.x2).map);
    }
}

// The doublings of typed maps, found from their critical points: R₁ by a
// scan of the r range, each later Rₙ by Newton's method from δ's
// extrapolation. A maximum of order 4 doubles at its own δ; the
// exponential map, whose top 1 / r moves with r, at the logistic map's.
TEST(TypedMap, TypedOneHumpedMapsDoubleAtTheirOwnDelta) {
    const struct {
        const char* text;
        MapRanges ranges;
        double delta;
    } cases[] = {
        {"r/4*(1-abs(2*x-1)^4)", {0.0, 4.0, 0.0, 1.0}, 7.2847},
        {"x*exp(r*(1-x))", {0.0, 4.0, 0.0, 6.0}, 4.669},
        // (its R_0 is its range's first rate, 0, where f(0) = 0)
        {"r*cos(x)", {0.0, 3.0, -3.0, 3.0}, 4.669},
        {"r - x^2", {0.0, 2.0, -2.0, 2.0}, 4.669},
    };
    for (const auto& c : cases) {
        const Map map = Typed(c.text, c.ranges.r1, c.ranges.r2, c.ranges.x1, c.ranges.x2);
        const PeriodDoubling& cascade = PeriodDoublingCascade(map);
        ASSERT_TRUE(cascade.doubles) << c.text;
        EXPECT_EQ(cascade.refused, HumpReason::None);
        for (std::size_t n = 1; n <= kLastDoubling; ++n) {
            EXPECT_LT(cascade.rates[n - 1], cascade.rates[n]) << c.text << " R_" << n;
        }
        EXPECT_NEAR(cascade.ratios[kLastDoubling - 2], c.delta, 1e-3) << c.text;
        EXPECT_NEAR(cascade.ratios[kLastDoubling - 1], c.delta, 1e-3) << c.text;
    }
    // The cosine map's R_1 is π/2, where f(0) = π/2 and f(π/2) = 0.
    EXPECT_NEAR(PeriodDoublingCascade(Typed("r*cos(x)", 0.0, 3.0, -3.0, 3.0)).rates[1], std::acos(-1.0) / 2,
                1e-12);
    // The typed quartic's rates are the built-in quartic's.
    const PeriodDoubling& typed = PeriodDoublingCascade(Typed("r/4*(1-abs(2*x-1)^4)", 0.0, 4.0, 0.0, 1.0));
    const PeriodDoubling& builtIn = PeriodDoublingCascade(Map::Of(MapKind::Quartic));
    for (std::size_t n = 0; n <= kLastDoubling; ++n) {
        EXPECT_NEAR(typed.rates[n], builtIn.rates[n], 1e-9) << "R_" << n;
    }
}

TEST(TypedMap, AMapWithTwoHumpsOrNoneHasNoDoublingTable) {
    const struct {
        const char* text;
        MapRanges ranges;
        HumpReason reason;
    } cases[] = {
        {"r*x - x^3", {0.0, 3.0, -2.0, 2.0}, HumpReason::SeveralHumps},
        {"r*x", {0.0, 4.0, 0.0, 1.0}, HumpReason::NoHump},
    };
    for (const auto& c : cases) {
        const PeriodDoubling& cascade =
            PeriodDoublingCascade(Typed(c.text, c.ranges.r1, c.ranges.r2, c.ranges.x1, c.ranges.x2));
        EXPECT_FALSE(cascade.doubles) << c.text;
        EXPECT_EQ(cascade.refused, c.reason) << c.text;
        EXPECT_EQ(cascade.rates[1], 0.0) << c.text;
    }
}

}  // namespace

namespace {

// Orbits that leave the map's x range: to a finite value above or below it
// (drawn to the picture's top or bottom row), to NaN or to ∞ (not drawn on).
struct Leaving {
    const char* text;
    MapRanges ranges;
    double rate;
    int leftAt;         // the step at which the orbit from ½ leaves
    std::size_t drawn;  // its segments drawn
    int lastRow;        // the last drawn segment's end row, or -1 for none
};
constexpr Leaving kLeaving[] = {
    {"r*x*(1-x)", {0.0, 5.0, 0.0, 1.0}, 4.5, 1, 1, 0},               // 1.125, above
    {"r*x - 2", {0.0, 4.0, 0.0, 1.0}, 1.0, 1, 1, kBottomRow},        // −1.5, below
    {"r*sqrt(x-0.5)", {0.0, 4.0, 0.0, 1.0}, 2.0, 2, 1, kBottomRow},  // 0, then NaN
    {"x*exp(1000*r*x)", {0.0, 4.0, 0.0, 1.0}, 4.0, 1, 0, -1},        // ∞
};

TEST(LeavingOrbit, IsDrawnToTheEdgeAndEndsThere) {
    for (const Leaving& c : kLeaving) {
        const Map map = Typed(c.text, c.ranges.r1, c.ranges.r2, c.ranges.x1, c.ranges.x2);
        const OrbitPolyline segments = OrbitSegments(map, c.rate, 0.5);
        ASSERT_EQ(segments.size(), c.drawn) << c.text;
        for (const Segment& s : segments) {
            for (const std::int32_t row : {s.y1, s.y2}) {
                EXPECT_GE(row, 0) << c.text;
                EXPECT_LT(row, kScreenHeight) << c.text;
            }
            EXPECT_LE(s.x2, kScreenWidth - 1) << c.text;
        }
        if (c.lastRow >= 0) {
            EXPECT_EQ(segments.back().y2, c.lastRow) << c.text;
            EXPECT_LT(segments.back().x2 - segments.back().x1, kSegmentWidth + 1) << c.text;
        }
        EXPECT_EQ(OrbitLeaves(map.Ranges(), Orbit(map, c.rate, 0.5)), c.leftAt) << c.text;
    }
}

// Every view draws such an orbit inside the buffer (the sanitizers' build
// holds each write to it), and the account says where it left; λ is then no
// number, never a wrong one.
TEST(LeavingOrbit, EveryViewStaysInTheBufferAndTheAccountSaysWhereItLeft) {
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, CColor(0, 0, 0, 255));
    for (const Leaving& c : kLeaving) {
        const Map map = Typed(c.text, c.ranges.r1, c.ranges.r2, c.ranges.x1, c.ranges.x2);
        for (const FrameView view : {FrameView::Orbit, FrameView::Cobweb, FrameView::Histogram,
                                     FrameView::Distance, FrameView::Renormalisation}) {
            for (const int iterate : {1, 3}) {
                DrawFrame(AnyRate(c.rate), FrameOptions{view, kDefaultStart, true, map, iterate});
            }
        }
        if (c.lastRow >= 0) {
            DrawFrame(AnyRate(c.rate), FrameOptions{FrameView::Orbit, kDefaultStart, false, map, 1});
            const OrbitPolyline segments = OrbitSegments(map, c.rate, 0.5);
            const auto at = static_cast<std::size_t>(segments.back().y2) * kScreenWidth +
                            static_cast<std::size_t>(segments.back().x2);
            EXPECT_EQ(buffer.Pixels()[at], kLineColor) << c.text;
        }
        const RateAccount account = AccountOf(map, AnyRate(c.rate), kDefaultStart);
        EXPECT_EQ(account.orbit.leftAt, c.leftAt) << c.text;
        EXPECT_EQ(account.run.leftAt, c.leftAt) << c.text;
        EXPECT_TRUE(std::isnan(account.run.lambda)) << c.text;
        EXPECT_EQ(account.lyapunov.kind, LyapunovSummary::Kind::Undefined) << c.text;
        const std::vector<CColor> diagram = DrawDiagram(map, WholeView(map));
        EXPECT_EQ(diagram.size(), std::size_t{kDiagramWidth} * kDiagramPictureHeight) << c.text;
    }
    // An orbit that stays says so.
    EXPECT_EQ(AccountOf(Map::Logistic(), AnyRate(3.7), kDefaultStart).orbit.leftAt, 0);
    EXPECT_EQ(AccountOf(Map::Logistic(), AnyRate(3.7), kDefaultStart).run.leftAt, 0);
}

}  // namespace
