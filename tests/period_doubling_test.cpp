#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "diagram/diagram_view.h"
#include "diagram/long_run.h"
#include "diagram/period_doubling.h"
#include "diagram_picture/diagram_columns.h"
#include "maps/maps.h"

namespace {

// A rate of the cascade as a reference gives it: row n and its value.
struct Reference {
    std::size_t n;
    double rate;
};

// Each of `rates` named in `references` lies within `tolerance` of it.
void ExpectRates(const std::array<double, kLastDoubling + 1>& rates,
                 std::initializer_list<Reference> references, double tolerance, const char* name) {
    for (const Reference& reference : references) {
        EXPECT_NEAR(rates[reference.n], reference.rate, tolerance) << name << "_" << reference.n;
    }
}

TEST(PeriodDoubling, TheFirstRatesAreTheSuperstableOnes) {
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Logistic());
    EXPECT_EQ(cascade.rates[0], 2.0);
    ExpectRates(
        cascade.rates,
        {{1, 1.0 + std::sqrt(5.0)}, {2, 3.498561699327702}, {3, 3.554640862768825}, {4, 3.566667379856269}},
        1e-10, "R");
}

// b_n: where the 2^(n−1)-cycle's multiplier reaches −1, against values of
// the mathematics and of long-double computations.
TEST(PeriodDoubling, TheDoublingPointsAreWhereTheCycleBeforeLosesItsStability) {
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Logistic());
    EXPECT_EQ(cascade.births[0], 0.0);
    ExpectRates(cascade.births,
                {{1, 3.0},
                 {2, 1.0 + std::sqrt(6.0)},
                 {3, 3.544090359552},
                 {4, 3.564407266095},
                 {5, 3.568759419544},
                 {6, 3.569691609801},
                 {7, 3.569891259378},
                 {8, 3.569934018374}},
                1e-9, "b");
    // Each doubling comes between the superstable rates either side of it.
    for (std::size_t n = 1; n <= kLastDoubling; ++n) {
        EXPECT_LT(cascade.rates[n - 1], cascade.births[n]) << "b_" << n;
        EXPECT_LT(cascade.births[n], cascade.rates[n]) << "b_" << n;
    }
}

// The other maps: the sine map with its rounded hump doubles at the
// logistic map's δ, the quartic's flatter top at another, against values of
// long-double computations; the tent does not double.
TEST(PeriodDoubling, EachMapWithAHumpHasItsOwnCascadeAndTheTentNone) {
    const struct {
        MapKind map;
        double r1;
        double r11;
        double r12;
        double delta10;
        double within;
    } cases[] = {
        {MapKind::Sine, 3.110935064686424, 3.462317002084010, 3.462317059599378, 4.6692011, 1e-6},
        // The quartic's gaps are down to 3e-9 by R₁₁: rounding in double
        // precision leaves its δ₁₀ good to about 1e-5.
        {MapKind::Quartic, 3.638345026792329, 3.874477464043370, 3.874477464507399, 7.2846979, 1e-5},
    };
    for (const auto& c : cases) {
        const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Of(c.map));
        const std::string name(MapId(c.map));
        EXPECT_TRUE(cascade.doubles) << name;
        EXPECT_EQ(cascade.rates[0], 2.0) << name;
        ExpectRates(cascade.rates, {{1, c.r1}, {11, c.r11}, {12, c.r12}}, 1e-10, name.c_str());
        EXPECT_NEAR(cascade.ratios[10], c.delta10, c.within) << name;
        for (std::size_t n = 1; n <= kLastDoubling; ++n) {
            EXPECT_LT(cascade.rates[n - 1], cascade.births[n]) << name << " b_" << n;
            EXPECT_LT(cascade.births[n], cascade.rates[n]) << name << " b_" << n;
        }
    }
    // The quartic's ratios come down to its δ from above.
    const PeriodDoubling& quartic = PeriodDoublingCascade(Map::Of(MapKind::Quartic));
    EXPECT_NEAR(quartic.ratios[1], 8.0005, 1e-4);
    EXPECT_NEAR(quartic.ratios[2], 7.5640, 1e-4);
    EXPECT_NEAR(quartic.ratios[3], 7.3300, 1e-4);

    const PeriodDoubling& tent = PeriodDoublingCascade(Map::Of(MapKind::Tent));
    EXPECT_FALSE(tent.doubles);
    EXPECT_EQ(tent.rates, (std::array<double, kLastDoubling + 1>{}));
}

// d_n, the distance from ½ to the cycle's point half a period on, changes
// sign each row and shrinks by Feigenbaum's α: against Briggs's |α| =
// 2.502907875 for a rounded top, 1.690302971 for the quartic's flat one.
TEST(PeriodDoubling, TheCycleNearHalfShrinksByFeigenbaumsAlphaAndFlipsSides) {
    const struct {
        MapKind map;
        double alpha;
    } cases[] = {
        {MapKind::Logistic, -2.502907875},
        {MapKind::Sine, -2.502907875},
        {MapKind::Quartic, -1.690302971},
    };
    for (const auto& c : cases) {
        const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Of(c.map));
        const std::string name(MapId(c.map));
        EXPECT_EQ(cascade.distances[0], 0.0) << name;
        EXPECT_EQ(cascade.scalings[0], 0.0) << name;
        // At R_1 the 2-cycle is ½ and f(½), above it.
        EXPECT_GT(cascade.distances[1], 0.0) << name;
        for (std::size_t n = 1; n <= kLastDoubling; ++n) {
            if (n > 1) {
                EXPECT_LT(cascade.distances[n] * cascade.distances[n - 1], 0.0) << name << " d_" << n;
                EXPECT_EQ(cascade.scalings[n - 1], cascade.distances[n - 1] / cascade.distances[n])
                    << name << " α_" << n - 1;
            }
            EXPECT_LT(cascade.scalings[n], 0.0) << name << " α_" << n;
        }
        EXPECT_NEAR(cascade.scalings[10], c.alpha, 1e-3) << name;
    }
    // The logistic map's first: f(½) − ½ = R_1 / 4 − ½ = (√5 − 1) / 4.
    EXPECT_NEAR(PeriodDoublingCascade(Map::Logistic()).distances[1], (std::sqrt(5.0) - 1.0) / 4.0, 1e-15);

    const PeriodDoubling& tent = PeriodDoublingCascade(Map::Of(MapKind::Tent));
    EXPECT_EQ(tent.distances, (std::array<double, kLastDoubling + 1>{}));
    EXPECT_EQ(tent.scalings, (std::array<double, kLastDoubling + 1>{}));
}

// At R_n the orbit of 0.5 is a 2^n-cycle: the diagram's own judgement of the
// column at that rate (as far as it tells cycles) says so.
TEST(PeriodDoubling, TheDiagramSeesACycleOfTwoToTheNAtEachRate) {
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Logistic());
    for (std::size_t n = 1; (1 << n) <= kDiagramLongestCycle; ++n) {
        const DiagramColumnKind kind =
            LongRunAt(Map::Of(MapKind::Logistic), static_cast<float>(cascade.rates[n])).kind;
        EXPECT_EQ(kind.kind, DiagramColumnKind::Kind::Cycle) << "R_" << n;
        EXPECT_EQ(kind.period, 1 << n) << "R_" << n;
    }
}

TEST(PeriodDoubling, RatesRiseTowardsTheEndWithGapsShrinkingByFeigenbaumsDelta) {
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Logistic());
    for (std::size_t n = 1; n <= kLastDoubling; ++n) {
        EXPECT_LT(cascade.rates[n - 1], cascade.rates[n]) << "R_" << n;
    }
    EXPECT_LT(cascade.rates[kLastDoubling], cascade.end);
    EXPECT_EQ(cascade.ratios[0], 0.0);
    EXPECT_EQ(cascade.ratios[kLastDoubling], 0.0);
    for (std::size_t n = 1; n < kLastDoubling; ++n) {
        const double gaps =
            (cascade.rates[n] - cascade.rates[n - 1]) / (cascade.rates[n + 1] - cascade.rates[n]);
        EXPECT_EQ(cascade.ratios[n], gaps) << "δ_" << n;
        EXPECT_NEAR(cascade.ratios[n], 4.6692, 0.05) << "δ_" << n;
    }
    EXPECT_NEAR(cascade.ratios[kLastDoubling - 1], 4.6692, 1e-4);
    EXPECT_NEAR(cascade.end, 3.5699457, 1e-7);
}

// The gaps shrink by δ ≈ 4.67 a row, R_13 − R_11 to about 2e-8: every row
// down to the table's last has its view, far wider than the narrowest.
TEST(PeriodDoubling, EveryRowHasTheViewOfItsNeighbours) {
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Logistic());
    EXPECT_FALSE(cascade.views[0].has_value());
    for (std::size_t n = 1; n <= kLastDoubling; ++n) {
        ASSERT_TRUE(cascade.views[n].has_value()) << "row " << n;
        const DiagramView& view = *cascade.views[n];
        EXPECT_EQ(view.r1, cascade.rates[n - 1]) << "row " << n;
        if (n < kLastDoubling) {
            EXPECT_EQ(view.r2, cascade.rates[n + 1]) << "row " << n;
        } else {
            // R_13, one rate past the table's, between R_12 and r∞.
            EXPECT_GT(view.r2, cascade.rates[n]) << "row " << n;
            EXPECT_LT(view.r2, cascade.end) << "row " << n;
        }
        // Centred on ½, and |α| times narrower each row.
        EXPECT_DOUBLE_EQ(view.x1 + view.x2, 1.0) << "row " << n;
        EXPECT_NEAR(view.x2 - view.x1, std::pow(2.502907875, 1.0 - static_cast<double>(n)), 1e-12)
            << "row " << n;
        EXPECT_TRUE(IsValidDiagramView(Map::Logistic(), view)) << "row " << n;
    }
}

// Each row's view looks like the one before, mirrored (α < 0), down to the
// table's last: of the pixels that row n + 1's diagram lights, turned upside
// down, nearly all lie within two pixels of one that row n's lights.
TEST(PeriodDoubling, EachRowsViewIsTheOneBeforeMirrored) {
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Logistic());
    const auto lit = [](const std::vector<CColor>& pixels, int column, int row) {
        return pixels[static_cast<std::size_t>(row) * kDiagramWidth + static_cast<std::size_t>(column)] !=
               CColor(0, 0, 0, 255);
    };
    constexpr int kNear = 2;
    std::vector<CColor> before = DrawDiagram(Map::Logistic(), *cascade.views[7]);
    for (std::size_t n = 8; n <= kLastDoubling; ++n) {
        const std::vector<CColor> after = DrawDiagram(Map::Logistic(), *cascade.views[n]);
        int count = 0;
        int matched = 0;
        for (int column = 0; column < kDiagramWidth; ++column) {
            for (int row = 0; row < kDiagramHeight; ++row) {
                if (!lit(after, column, row)) {
                    continue;
                }
                ++count;
                const int mirrored = kDiagramHeight - 1 - row;
                bool near = false;
                for (int c = std::max(0, column - kNear);
                     c <= std::min(kDiagramWidth - 1, column + kNear) && !near; ++c) {
                    for (int r = std::max(0, mirrored - kNear);
                         r <= std::min(kDiagramHeight - 1, mirrored + kNear); ++r) {
                        near = near || lit(before, c, r);
                    }
                }
                matched += near ? 1 : 0;
            }
        }
        EXPECT_GT(count, 1000) << "row " << n;
        EXPECT_GE(matched, count * 9 / 10) << "row " << n << ": " << matched << " of " << count;
        before = after;
    }
}

}  // namespace
