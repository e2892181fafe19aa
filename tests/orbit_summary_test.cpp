#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/orbit_summary.h"
#include "maps/orbit.h"

namespace {

using Kind = OrbitSummary::Kind;

// The values as a sentence would give them: three decimals each.
std::string ThreeDecimals(const std::vector<double>& values) {
    std::string text;
    for (const double v : values) {
        char number[16];
        std::snprintf(number, sizeof number, "%.3f", v);
        text += (text.empty() ? "" : " ") + std::string(number);
    }
    return text;
}

// The fixed point 1 - 1/r and the 2-cycle (r + 1 -+ sqrt((r + 1)(r - 3))) / 2r
// of the map, for the frames where the orbit has reached them.
std::vector<double> FixedPoint(double r) { return {static_cast<float>(1.0 - 1.0 / r)}; }
std::vector<double> TwoCycle(double r) {
    const double root = std::sqrt((r + 1) * (r - 3));
    return {static_cast<float>((r + 1 - root) / (2 * r)), static_cast<float>((r + 1 + root) / (2 * r))};
}

struct Case {
    int frame;  // r = 0.002 × frame
    Kind kind;
    int period;
    std::string values;  // empty: not checked here
};

// Frames across the sweep's regimes: the orbit dies out below r = 1 (slowly
// at 1, as about 1/n), settles on 1 - 1/r up to 3, then doubles its period,
// turns chaotic from about 3.57 and finds the period-3 window at 3.83. Near
// r = 3 the 2-cycle has not died out within the 72 steps shown.
const Case kCases[] = {
    {0, Kind::Settles, 1, "0.000"},
    {250, Kind::Settles, 1, "0.000"},
    {500, Kind::Settles, 1, "0.013"},
    {1000, Kind::Settles, 1, ThreeDecimals(FixedPoint(2.0))},
    {1250, Kind::Settles, 1, ThreeDecimals(FixedPoint(2.5))},
    {1480, Kind::Cycle, 2, "0.659 0.665"},
    {1600, Kind::Cycle, 2, ThreeDecimals(TwoCycle(3.2))},
    {1750, Kind::Cycle, 4, "0.383 0.501 0.827 0.875"},
    {1775, Kind::Cycle, 8, ""},
    {1785, Kind::Unsettled, 0, ""},
    {1850, Kind::Unsettled, 0, "0.270 0.921"},
    {1915, Kind::Cycle, 3, "0.156 0.504 0.957"},
    {1999, Kind::Unsettled, 0, ""},
};

TEST(SummariseOrbit, NamesWhatTheOrbitDoesAcrossTheSweep) {
    for (const Case& c : kCases) {
        const float rate = SweepRate(c.frame);
        const OrbitSummary s = SummariseOrbit(rate, decltype(rate){0.5F}, Map::Logistic());
        SCOPED_TRACE("r = " + std::to_string(rate));
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.period, c.period);
        EXPECT_EQ(s.values.size(), c.kind == Kind::Unsettled ? 2U : static_cast<std::size_t>(c.period));
        EXPECT_TRUE(std::is_sorted(s.values.begin(), s.values.end()));
        if (!c.values.empty()) {
            EXPECT_EQ(ThreeDecimals(s.values), c.values);
        }
    }
}

// A cycle's values are the orbit's last ones, each back within one pixel row
// after `period` steps; unsettled orbits spread their last values widely.
TEST(SummariseOrbit, ACycleIsTheOrbitsLastValuesAndChaosSpreadsThem) {
    for (const Case& c : kCases) {
        const float rate = SweepRate(c.frame);
        const OrbitSummary s = SummariseOrbit(rate, decltype(rate){0.5F}, Map::Logistic());
        const OrbitValues x = Orbit(Map::Logistic(), rate);
        SCOPED_TRACE("r = " + std::to_string(rate));
        if (s.kind == Kind::Unsettled) {
            EXPECT_GT(s.values[1] - s.values[0], 0.3F);
            continue;
        }
        std::vector<double> last(x.end() - s.period, x.end());
        std::sort(last.begin(), last.end());
        EXPECT_EQ(last, s.values);
        EXPECT_LE(std::fabs(x[kSegments] - x[kSegments - s.period]), 1.0F / 719);
    }
}

}  // namespace
