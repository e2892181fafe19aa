#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <ios>
#include <limits>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "diagram/diagram_view.h"
#include "diagram/lyapunov.h"
#include "diagram_picture/diagram_columns.h"
#include "diagram_picture/shade.h"
#include "maps/maps.h"
#include "maps/orbit.h"
#include "support/picture_hash.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::array<float, kDiagramWidth> ColumnRates(const DiagramView& view) {
    std::array<float, kDiagramWidth> rates{};
    for (int c = 0; c < kDiagramWidth; ++c) {
        rates[static_cast<std::size_t>(c)] = static_cast<float>(DiagramColumnRate(view, c));
    }
    return rates;
}

const DiagramView kWhole{};
const DiagramView kZoomed{3.82, 3.87, 0.25, 0.75};
// From r = 0 up: columns whose rates are tiny, and x values outside the view.
const DiagramView kLowCorner{0.0, 4.0 / 256, 0.0, 0.5};
// A height that is no power of two, so that each row takes a true division.
const DiagramView kPanned{3.5, 3.6, 0.3, 0.9};

TEST(Lyapunov, MatchesKnownValuesOfTheMap) {
    const struct {
        const char* what;
        float rate;
        double lambda;
        double within;
    } cases[] = {
        {"frame 1600", SweepRate(1600), -0.91681, 5e-6},
        {"frame 1750", SweepRate(1750), -0.86365, 5e-6},
        {"frame 1900", SweepRate(1900), 0.43673, 5e-6},
        {"frame 1999", SweepRate(1999), 0.67154, 5e-6},
        // Below 1 the orbit dies out and every factor tends to r.
        {"r = 0.5", 0.5F, std::log(0.5), 1e-12},
        {"r = 0.9", 0.9F, std::log(static_cast<double>(0.9F)), 1e-6},
        // The fixed point 1 − 1/r has the factor 2 − r.
        {"r = 2.5", 2.5F, std::log(0.5), 1e-6},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Lyapunov(Map::Logistic(), c.rate), c.lambda, c.within) << c.what;
    }
    // A factor of exactly 0: r = 0, and r = 2, whose orbit stays on 0.5.
    EXPECT_EQ(Lyapunov(Map::Logistic(), SweepRate(0)), -kInf);
    EXPECT_EQ(Lyapunov(Map::Logistic(), 2.0F), -kInf);
}

TEST(Lyapunov, TheDiagramsColumnsGiveTheSameExponentAsEachRateAlone) {
    for (const DiagramView& view : {kWhole, kZoomed, kLowCorner, kPanned}) {
        const std::array<float, kDiagramWidth> rates = ColumnRates(view);
        std::vector<CColor> pixels(static_cast<std::size_t>(kDiagramWidth) * kDiagramHeight);
        const std::array<double, kDiagramWidth> lyapunov =
            DrawDiagramColumns(Map::Logistic(), view, rates, pixels.data());
        for (std::size_t c = 0; c < rates.size(); ++c) {
            const double expected = Lyapunov(Map::Logistic(), rates[c]);
            if (std::isinf(expected)) {
                ASSERT_EQ(lyapunov[c], expected) << "column " << c << ", r = " << rates[c];
            } else {
                ASSERT_NEAR(lyapunov[c], expected, 1e-9) << "column " << c << ", r = " << rates[c];
            }
        }
    }
}

// A zoomed view's columns, in double precision, give each column's λ as its
// own values do, at every depth.
TEST(Lyapunov, AZoomedViewsColumnsGiveTheExponentOfTheirOwnDoubleValues) {
    const DiagramView deep{3.569945671820944, 3.569945671920944, 0.49, 0.51};
    for (const MapKind map : {MapKind::Logistic, MapKind::Sine}) {
        for (const DiagramView& view : {kZoomed, kPanned, deep}) {
            std::array<double, kDiagramWidth> rates{};
            for (int c = 0; c < kDiagramWidth; ++c) {
                rates[static_cast<std::size_t>(c)] = DiagramColumnRate(view, c);
            }
            std::vector<CColor> pixels(static_cast<std::size_t>(kDiagramWidth) * kDiagramHeight);
            const std::array<double, kDiagramWidth> lyapunov =
                DrawDiagramColumns(Map::Of(map), view, rates, pixels.data());
            for (std::size_t c = 0; c < rates.size(); c += 37) {
                const double expected =
                    Lyapunov(Map::Of(map), rates[c], DiagramViewCounts(Map::Of(map), view));
                ASSERT_NEAR(lyapunov[c], expected, 1e-9) << MapId(map) << " " << view.r1 << ", column " << c;
            }
        }
    }
}

// The plotted values of column `c` of `view`: the sweep frame's in single
// precision on the whole diagram, the column's rate's in double on a zoomed one.
std::vector<double> ColumnValues(const DiagramView& view, int c, MapKind map) {
    if (IsWholeDiagram(view)) {
        const DiagramValues values = DiagramColumnValues(Map::Of(map), SweepRate(2 * c));
        return {values.begin(), values.end()};
    }
    return DiagramColumnValues(Map::Of(map), DiagramColumnRate(view, c),
                               DiagramViewCounts(Map::Of(map), view));
}

// λ of column `c` of `view`, in the precision of its values.
double ColumnLyapunov(const DiagramView& view, int c, MapKind map) {
    if (IsWholeDiagram(view)) {
        return Lyapunov(Map::Of(map), SweepRate(2 * c));
    }
    return Lyapunov(Map::Of(map), DiagramColumnRate(view, c), DiagramViewCounts(Map::Of(map), view));
}

// The diagram one column at a time, as plainly as it can be said: each
// plotted value counted on its row, then shaded.
std::vector<CColor> PlainDiagram(const DiagramView& view, MapKind map) {
    std::vector<std::uint32_t> hits(static_cast<std::size_t>(kDiagramWidth) * kDiagramHeight, 0);
    for (int c = 0; c < kDiagramWidth; ++c) {
        for (const double v : ColumnValues(view, c, map)) {
            const int row = DiagramRow(view, v);
            if (row >= 0) {
                ++hits[static_cast<std::size_t>(row) * kDiagramWidth + static_cast<std::size_t>(c)];
            }
        }
    }
    std::vector<CColor> pixels(hits.size());
    std::transform(hits.begin(), hits.end(), pixels.begin(), [](std::uint32_t h) {
        return DiagramShade(static_cast<std::uint16_t>(std::min<std::uint32_t>(h, UINT16_MAX)));
    });
    return pixels;
}

// The strip as the rule says it: row trunc((1 − λ) / 4 × 199), the last for
// λ ≤ −3; grey zero line on row 49; each column lit from its row to the
// previous one's, orange above row 49 and white from it down.
std::vector<CColor> PlainStrip(const DiagramView& view, MapKind map) {
    std::vector<CColor> pixels(static_cast<std::size_t>(kDiagramWidth) * kStripHeight, CColor(0, 0, 0, 255));
    const auto at = [&pixels](int c, int row) -> CColor& {
        return pixels[static_cast<std::size_t>(row) * kDiagramWidth + static_cast<std::size_t>(c)];
    };
    for (int c = 0; c < kDiagramWidth; ++c) {
        at(c, 49) = CColor(128, 128, 128, 255);
    }
    int previous = 0;
    for (int c = 0; c < kDiagramWidth; ++c) {
        const double lambda = ColumnLyapunov(view, c, map);
        const int row = lambda <= -3.0 ? 199 : static_cast<int>((1.0 - lambda) / 4.0 * 199.0);
        if (c == 0) {
            previous = row;
        }
        for (int r = std::min(row, previous); r <= std::max(row, previous); ++r) {
            at(c, r) = r <= 48 ? CColor(255, 160, 0, 255) : CColor(255, 255, 255, 255);
        }
        previous = row;
    }
    return pixels;
}

TEST(Lyapunov, TheDiagramAndItsStripMatchAPlainAccountPixelForPixel) {
    for (const DiagramView& view : {kWhole, kZoomed, kLowCorner, kPanned}) {
        const std::vector<CColor> picture = DrawDiagram(Map::Logistic(), view);
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(kDiagramWidth) * kDiagramPictureHeight);
        const std::vector<CColor> diagram = PlainDiagram(view, MapKind::Logistic);
        const std::vector<CColor> strip = PlainStrip(view, MapKind::Logistic);
        const auto split = picture.begin() + static_cast<std::ptrdiff_t>(diagram.size());
        EXPECT_TRUE(std::equal(picture.begin(), split, diagram.begin()))
            << "diagram " << view.r1 << "–" << view.r2;
        EXPECT_TRUE(std::equal(split, picture.end(), strip.begin())) << "strip " << view.r1 << "–" << view.r2;
    }
}

TEST(Lyapunov, EveryMapsDiagramAndStripMatchAPlainAccountPixelForPixel) {
    for (const MapKind map : {MapKind::Sine, MapKind::Quartic, MapKind::Tent}) {
        for (const DiagramView& view : {kWhole, kPanned}) {
            const std::vector<CColor> picture = DrawDiagram(Map::Of(map), view);
            const std::vector<CColor> diagram = PlainDiagram(view, map);
            const auto split = picture.begin() + static_cast<std::ptrdiff_t>(diagram.size());
            EXPECT_TRUE(std::equal(picture.begin(), split, diagram.begin())) << MapId(map) << " " << view.r1;
            EXPECT_TRUE(std::equal(split, picture.end(), PlainStrip(view, map).begin()))
                << MapId(map) << " " << view.r1;
        }
        const std::array<float, kDiagramWidth> rates = ColumnRates(kWhole);
        std::vector<CColor> pixels(static_cast<std::size_t>(kDiagramWidth) * kDiagramHeight);
        const std::array<double, kDiagramWidth> lyapunov =
            DrawDiagramColumns(Map::Of(map), kWhole, rates, pixels.data());
        for (std::size_t c = 0; c < rates.size(); c += 7) {
            const double expected = Lyapunov(Map::Of(map), rates[c]);
            if (std::isinf(expected)) {
                ASSERT_EQ(lyapunov[c], expected) << MapId(map) << " column " << c;
            } else {
                ASSERT_NEAR(lyapunov[c], expected, 1e-9) << MapId(map) << " column " << c;
            }
        }
    }
}

TEST(Lyapunov, TheTentsExponentIsTheLogarithmOfItsSlope) {
    for (const float rate : {2.4F, 3.0F, 3.6F}) {
        EXPECT_NEAR(Lyapunov(Map::Of(MapKind::Tent), rate), std::log(static_cast<double>(rate) / 2), 1e-12)
            << rate;
    }
    // Below 2 the orbit dies out, and λ is still ln(r / 2), below 0.
    EXPECT_NEAR(Lyapunov(Map::Of(MapKind::Tent), 1.5F), std::log(0.75), 1e-12);
}

// Values off the scale are held at its ends: 1.5 would come to row −24 and must give 0, while −7
// and −∞ give 199. NaN has no place on the scale and goes to the last row.
TEST(Lyapunov, TheStripsRowsSpanOneToMinusThree) {
    const struct {
        double lambda;
        int row;
    } cases[] = {
        {1.0, 0},    {1.5, 0},    {0.0, 49},    {0.43673, 28},       {-0.91681, 95},
        {-3.0, 199}, {-7.0, 199}, {-kInf, 199}, {std::nan(""), 199},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LyapunovRow(c.lambda), c.row) << c.lambda;
    }
}

// The cases sit just either side of ±0.05, where the kind changes. twinSteps is 0 except for
// chaos, and there it falls as λ grows, from 92 at 0.0501 to 7 at 0.67154.
TEST(Lyapunov, TheSummarySaysOrderChaosTheEdgeOrAMeeting) {
    using Kind = LyapunovSummary::Kind;
    const struct {
        double lambda;
        Kind kind;
        int twinSteps;
    } cases[] = {
        // Within 0.05 of 0, nearby starts part or meet too slowly for 72 steps to show.
        {-kInf, Kind::Meets, 0},   {-0.91681, Kind::Order, 0}, {-0.0501, Kind::Order, 0},
        {-0.0499, Kind::Edge, 0},  {0.0, Kind::Edge, 0},       {0.0101, Kind::Edge, 0},
        {0.0499, Kind::Edge, 0},   {0.0501, Kind::Chaos, 92},  {0.43673, Kind::Chaos, 11},
        {0.67154, Kind::Chaos, 7},
    };
    for (const auto& c : cases) {
        const LyapunovSummary s = SummariseLyapunov(c.lambda);
        EXPECT_EQ(s.kind, c.kind) << c.lambda;
        EXPECT_EQ(s.twinSteps, c.twinSteps) << c.lambda;
        // For λ = −∞ the expected growth is exp(−∞) = 0, so this holds for the Meets case as well.
        EXPECT_DOUBLE_EQ(s.growth, std::exp(c.lambda)) << c.lambda;
    }
}

TEST(Lyapunov, ADiagramDrawnOverAnotherLeavesNothingOfIt) {
    const std::vector<CColor> fresh = DrawDiagram(Map::Logistic(), kPanned);
    for (const DiagramView& before : {kWhole, kLowCorner}) {
        std::vector<CColor> pixels = DrawDiagram(Map::Logistic(), before);
        DrawDiagram(Map::Logistic(), kPanned, pixels);
        EXPECT_EQ(pixels, fresh) << "over " << before.r1 << "–" << before.r2;
    }
    // A buffer of another size is sized to fit.
    std::vector<CColor> small(3, CColor(1, 2, 3, 4));
    DrawDiagram(Map::Logistic(), kPanned, small);
    EXPECT_EQ(small, fresh);
}

TEST(Lyapunov, TheCanvassPictureHoldsEachPixelsRedGreenBlueAndAlphaInThatOrder) {
    const std::vector<CColor> picture = DrawDiagram(Map::Logistic(), kZoomed);
    std::vector<CColor> canvas;
    DrawDiagramAsRgba(Map::Logistic(), kZoomed, canvas);
    ASSERT_EQ(canvas.size(), picture.size());
    std::vector<std::uint8_t> expected;
    for (const CColor pixel : picture) {
        expected.insert(expected.end(), {pixel.Red(), pixel.Green(), pixel.Blue(), pixel.Alpha()});
    }
    std::vector<std::uint8_t> bytes(expected.size());
    std::memcpy(bytes.data(), canvas.data(), bytes.size());
    EXPECT_EQ(bytes, expected);
    // The strip's orange is there, so that red and blue are told apart.
    EXPECT_NE(std::find(picture.begin(), picture.end(), CColor(255, 160, 0, 255)), picture.end());
}

// A view drawn a few columns at a time is coarse at first and, once every
// column is sharp, DrawDiagramAsRgba's picture exactly, edges and strip too; a
// shallow view and the whole diagram are that picture at once.
TEST(Lyapunov, ADiagramDrawnInSlicesEndsAsTheWholeDrawing) {
    const DiagramView deep{3.569945671820944, 3.569945671920944, 0.49, 0.51};
    const struct {
        DiagramView view;
        MapKind map;
        bool edges;
        bool sliced;
    } cases[] = {
        {deep, MapKind::Logistic, true, true},
        {DiagramView{3.4623170020840006, 3.4623170719173837, 0.4999, 0.5001}, MapKind::Sine, false, true},
        {DiagramView{3.82, 3.87, 0.0, 1.0}, MapKind::Logistic, true, false},
        {kWhole, MapKind::Quartic, false, false},
    };
    DiagramDrawing drawing;
    for (const auto& c : cases) {
        std::vector<CColor> expected;
        DrawDiagramAsRgba(Map::Of(c.map), c.view, expected, c.edges);
        ASSERT_TRUE(drawing.Start(Map::Of(c.map), c.view, c.edges));
        EXPECT_EQ(drawing.Pixels() != expected, c.sliced) << c.view.r1;
        EXPECT_EQ(drawing.Continue(0), c.sliced ? kDiagramWidth : 0) << c.view.r1;
        int left = drawing.Continue(100);
        EXPECT_EQ(left, c.sliced ? kDiagramWidth - 104 : 0) << c.view.r1;
        int slices = 1;
        while (left > 0) {
            left = drawing.Continue(100);
            ++slices;
        }
        EXPECT_EQ(slices, c.sliced ? 10 : 1) << c.view.r1;
        EXPECT_EQ(drawing.Pixels(), expected) << c.view.r1;
        EXPECT_EQ(drawing.Continue(100), 0);
    }
    EXPECT_FALSE(drawing.Start(Map::Logistic(), DiagramView{3.0, 3.0, 0.0, 1.0}, false));
}

// Every map's diagram is the same bytes wherever it is built: this build's
// pictures against the hashes recorded in tests/data, which the page's
// tests hold the WebAssembly build to as well.
TEST(Lyapunov, EveryMapsDiagramHasTheRecordedBytes) {
    const std::vector<std::string> lines = RecordedLines(VANTREEL_TEST_DATA "/diagram_hashes.txt");
    ASSERT_GE(lines.size(), 4U) << "tests/data/diagram_hashes.txt";
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string id;
        DiagramView view;
        std::string recorded;
        fields >> id >> view.r1 >> view.r2 >> view.x1 >> view.x2 >> recorded;
        const std::optional<MapKind> map = MapNamed(id);
        ASSERT_TRUE(map && fields) << line;
        EXPECT_EQ(PictureHashText(DrawDiagram(Map::Of(*map), view)), recorded) << line;
    }
}

}  // namespace
