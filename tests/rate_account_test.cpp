#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "app/numbers_csv.h"
#include "app/rate_account.h"
#include "diagram/long_run.h"
#include "diagram/period_doubling.h"
#include "maps/orbit.h"
#include "maps/rate.h"
#include "support/diagram_csv.h"

namespace {

using Kind = DiagramColumnKind::Kind;
using Says = OrbitAccount::Says;
using Distance = DistanceSummary::Says;

// One pixel column of the histogram, in x.
constexpr double kColumn = 1.0 / 719.0;

// What the orbit's sentence says of the long run, as the table's kind.
DiagramColumnKind Said(const OrbitAccount& orbit) {
    switch (orbit.says) {
        case Says::Unsettled:
        case Says::Lingers:
            return {Kind::Chaos, 0};
        case Says::DiesOut:
        case Says::CreepsOut:
            return {Kind::DiesOut, 1};
        case Says::Lands:
            return {orbit.values.front() < kColumn ? Kind::DiesOut : Kind::Settles, 1};
        case Says::LongCycle:
            return {Kind::LongCycle, 0};
        case Says::Settles:
        case Says::SettlesLater:
            return {Kind::Settles, 1};
        case Says::Cycle:
        case Says::CycleLater:
            break;
    }
    return {Kind::Cycle, orbit.period};
}

// Every part of one account against the others: the orbit's sentence and
// the histogram tell the long run's kind, period and values; the distance
// goes the way λ's sign says; a landmark is named only where λ is near 0.
void ExpectOneAccount(const RateAccount& a) {
    const LongRun& run = a.run;
    EXPECT_TRUE(Said(a.orbit) == run.kind)
        << "the sentence says " << static_cast<int>(a.orbit.says) << "/" << a.orbit.period
        << ", the long run " << static_cast<int>(run.kind.kind) << "/" << run.kind.period;
    const HistogramSummary& h = a.histogram;
    EXPECT_EQ(h.cycles, run.kind.kind != Kind::Chaos);
    if (h.cycles && run.kind.kind != Kind::LongCycle) {
        EXPECT_EQ(h.points, run.kind.period);
        // Its range holds the cycle's values, to a column.
        EXPECT_LE(static_cast<double>(h.lowest), run.cycle.front() + kColumn);
        EXPECT_GE(static_cast<double>(h.highest), run.cycle.back() - kColumn);
        if (!h.creeps) {
            EXPECT_LE(h.columns, h.points);
        }
        if (a.orbit.says == Says::Cycle || a.orbit.says == Says::Settles) {
            ASSERT_EQ(a.orbit.values.size(), run.cycle.size());
        }
    }
    const double lambda = run.lambda;
    const DistanceSummary& d = a.distance;
    switch (d.says) {
        case Distance::Grows:
            EXPECT_GE(lambda, kLyapunovEdge);
            EXPECT_GT(d.factor, 1.0);
            break;
        case Distance::Shrinks:
            EXPECT_LE(lambda, -kLyapunovEdge);
            EXPECT_LT(d.factor, 1.0);
            EXPECT_GE(d.first, 1);
            EXPECT_GT(d.last, d.first);
            break;
        case Distance::Falls:
        case Distance::PartsWhileSettling:
            EXPECT_LE(lambda, -kLyapunovEdge);
            break;
        case Distance::Slow:
            EXPECT_LT(std::fabs(lambda), kLyapunovEdge);
            break;
        case Distance::None:
            break;
    }
    if (a.landmark.kind != Landmark::Kind::None) {
        EXPECT_EQ(a.lyapunov.kind, LyapunovSummary::Kind::Edge);
        EXPECT_LE(std::fabs(a.landmark.rate - a.rate.value), kLandmarkReach);
    }
    // λ's sign fits the kind: chaos never with λ < −0.05, a cycle never with
    // λ ≥ 0.05 but where the orbit sits exactly on a repelling fixed point,
    // which both λ's and the orbit's sentences say.
    if (run.kind.kind == Kind::Chaos) {
        EXPECT_GT(lambda, -kLyapunovEdge);
    } else if (run.landedAt > 0) {
        EXPECT_GE(lambda, kLyapunovEdge);
        EXPECT_EQ(a.orbit.says, Says::Lands);
        EXPECT_EQ(a.lyapunov.kind, LyapunovSummary::Kind::Repels);
    } else {
        EXPECT_LT(lambda, kLyapunovEdge);
    }
}

// Every frame of the sweep of every map, from 0.5 and 0.3: each account
// holds together, and tells the same kind as the diagram's table and its
// CSV row.
class EveryFrame : public testing::TestWithParam<MapKind> {};

TEST_P(EveryFrame, TellsOneAccountInEverySentenceTableAndNumber) {
    const MapKind map = GetParam();
    const std::vector<DiagramRun> runs = WholeDiagramRuns(Map::Of(map));
    const std::vector<std::string> csv = CsvPeriods(DiagramView{}, map);
    ASSERT_EQ(csv.size(), static_cast<std::size_t>(kDiagramWidth));
    std::size_t run = 0;
    for (int frame = 0; frame < kSweepLength; ++frame) {
        SCOPED_TRACE(std::string(MapId(map)) + " frame " + std::to_string(frame));
        while (runs[run].lastFrame < frame) {
            ++run;
        }
        for (const int start : {kDefaultStart, 300}) {
            SCOPED_TRACE("from " + std::to_string(start));
            const RateAccount account = AccountOf(Map::Of(map), FrameRate(frame), start);
            ExpectOneAccount(account);
            // The diagram's table and numbers follow the orbit from 0.5;
            // these maps have one attractor, so any start tells the same.
            EXPECT_TRUE(account.run.kind == runs[run].kind)
                << "the table says " << static_cast<int>(runs[run].kind.kind) << "/" << runs[run].kind.period;
        }
        if (frame % 2 == 0) {
            const DiagramColumnKind table = runs[run].kind;
            EXPECT_EQ(csv[static_cast<std::size_t>(frame / 2)], table.kind == Kind::Chaos ? ""
                                                                : table.kind == Kind::LongCycle
                                                                    ? ">64"
                                                                    : std::to_string(table.period));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, EveryFrame, testing::ValuesIn(kMapKinds),
                         [](const testing::TestParamInfo<MapKind>& info) {
                             return std::string(MapId(info.param));
                         });

// The frames where the sentences once said two things about one rate.
TEST(RateAccount, TellsEachOnceContradictoryFrameOnce) {
    const struct {
        const char* name;
        MapKind map;
        int frame;
        int start;
        Says says;
        int period;
        Landmark::Kind landmark;
        int n;
    } cases[] = {
        // The twin meets the orbit: its distance shrinks, never grows.
        {"3.200", MapKind::Logistic, 1600, 500, Says::Cycle, 2, Landmark::Kind::None, 0},
        // Both the frames and the histogram once told transients; the long
        // run is the 2-cycle of 0.665 and 0.668, at the first doubling point.
        {"3.000", MapKind::Logistic, 1500, 500, Says::CycleLater, 2, Landmark::Kind::Doubling, 1},
        // A 32-cycle whose points pair up within a row, once told as 16.
        {"3.912", MapKind::Logistic, 1956, 500, Says::CycleLater, 32, Landmark::Kind::None, 0},
        {"3.912 from 0.3", MapKind::Logistic, 1956, 300, Says::CycleLater, 32, Landmark::Kind::None, 0},
        // The population dies out, and at the border only slowly.
        {"0.952", MapKind::Logistic, 476, 500, Says::DiesOut, 1, Landmark::Kind::None, 0},
        {"1.000", MapKind::Logistic, 500, 500, Says::CreepsOut, 1, Landmark::Kind::Border, 0},
        {"tent 1.820", MapKind::Tent, 910, 500, Says::DiesOut, 1, Landmark::Kind::None, 0},
        // Just below b₂ = 1 + √6: the 2-cycle about to double, closed in on
        // only slowly.
        {"3.448", MapKind::Logistic, 1724, 500, Says::CycleLater, 2, Landmark::Kind::Doubling, 2},
        // The tent's chaos begins at its border, r = 2.
        {"tent 2.002", MapKind::Tent, 1001, 500, Says::Lingers, 1, Landmark::Kind::Border, 0},
        // A 10-cycle whose long transient parts the twins first.
        {"3.794", MapKind::Logistic, 1897, 500, Says::Cycle, 10, Landmark::Kind::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RateAccount a = AccountOf(Map::Of(c.map), FrameRate(c.frame), c.start);
        ExpectOneAccount(a);
        EXPECT_EQ(a.orbit.says, c.says);
        EXPECT_EQ(a.orbit.period, c.period);
        EXPECT_EQ(a.landmark.kind, c.landmark);
        EXPECT_EQ(a.landmark.n, c.n);
    }
    const RateAccount twin = AccountOf(Map::Of(MapKind::Logistic), FrameRate(1600), 500);
    EXPECT_TRUE(twin.distance.says == Distance::Shrinks || twin.distance.says == Distance::Falls);
    if (twin.distance.says == Distance::Shrinks) {
        EXPECT_NEAR(twin.distance.factor, std::exp(twin.run.lambda), 0.1);
    }
    const RateAccount three = AccountOf(Map::Of(MapKind::Logistic), FrameRate(1500), 500);
    ASSERT_EQ(three.run.cycle.size(), 2U);
    EXPECT_NEAR(three.run.cycle[0], 0.665, 5e-4);
    EXPECT_NEAR(three.run.cycle[1], 0.668, 5e-4);
    EXPECT_FALSE(three.histogram.creeps);
    EXPECT_EQ(three.histogram.points, 2);
    const RateAccount settling = AccountOf(Map::Of(MapKind::Logistic), FrameRate(1897), 500);
    EXPECT_GT(settling.twin.partsAt, 0);
    EXPECT_NE(settling.distance.says, Distance::Grows);
    EXPECT_NEAR(AccountOf(Map::Of(MapKind::Logistic), FrameRate(1724), 500).landmark.rate,
                1.0 + std::sqrt(6.0), 1e-9);
}

// Rates between the sweep's frames, stepped in double precision, hold one
// account as the frames do: a few hundred across each map's rates, and the
// cascade's own R_n and b_n, where the long run is hardest to tell.
TEST(RateAccount, HoldsBetweenTheFrames) {
    for (const MapKind map : kMapKinds) {
        std::vector<double> rates;
        for (double r = 0.0137; r <= 4.0; r += 0.01337) {
            rates.push_back(r);
        }
        const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Of(map));
        if (cascade.doubles) {
            for (int n = 1; n <= 8; ++n) {
                rates.push_back(cascade.rates[static_cast<std::size_t>(n)]);
                rates.push_back(cascade.births[static_cast<std::size_t>(n)]);
            }
        }
        rates.push_back(4.0);
        for (const double rate : rates) {
            SCOPED_TRACE(testing::Message() << MapId(map) << " r = " << rate);
            ASSERT_FALSE(AnyRate(rate).single);
            ExpectOneAccount(AccountOf(Map::Of(map), AnyRate(rate), kDefaultStart));
        }
    }
}

// The superstable 3-cycle, typed to ten decimals: the orbit from ½ comes
// back to ½ after three steps, to within what the digits typed allow.
TEST(RateAccount, TypedRateIsThatRateExactly) {
    const Rate rate = AnyRate(3.8318740552);
    const OrbitOf<double> x = Orbit(Map::Of(MapKind::Logistic), rate.value, 0.5);
    EXPECT_NEAR(x[3], 0.5, 1e-9);
    EXPECT_NEAR(x[72], 0.5, 1e-9);
    const RateAccount a = AccountOf(Map::Of(MapKind::Logistic), rate, kDefaultStart);
    EXPECT_EQ(a.orbit.says, Says::Cycle);
    EXPECT_EQ(a.orbit.period, 3);
    EXPECT_EQ(a.rate, rate);
    // The CSV writes the rate in its own digits, and x₃ beside it.
    const std::string csv = OrbitCsv(rate, kDefaultStart, false, Map::Of(MapKind::Logistic));
    EXPECT_NE(csv.find(",3.8318740552\r\n"), std::string::npos);
}

// At r = 4 every map takes ½ to 1 and 1 to 0, which repels, and stays
// there; another start's orbit is its own: the logistic map's is chaotic,
// with λ = ln 2 and the arcsine's histogram, while the tent's, which
// doubles x in binary, lands on 0 too.
TEST(RateAccount, FourIsReachedAndTold) {
    const Rate four = AnyRate(4.0);
    for (const MapKind map : kMapKinds) {
        SCOPED_TRACE(MapId(map));
        const OrbitOf<double> x = Orbit(Map::Of(map), 4.0, 0.5);
        EXPECT_EQ(x[1], 1.0);
        EXPECT_EQ(x[2], 0.0);
        EXPECT_EQ(x[72], 0.0);
        const RateAccount a = AccountOf(Map::Of(map), four, kDefaultStart);
        ExpectOneAccount(a);
        EXPECT_EQ(a.orbit.says, Says::Lands);
        EXPECT_EQ(a.orbit.period, 2);
        EXPECT_EQ(a.lyapunov.kind, LyapunovSummary::Kind::Repels);
    }
    const RateAccount chaos = AccountOf(Map::Of(MapKind::Logistic), four, 300);
    ExpectOneAccount(chaos);
    EXPECT_EQ(chaos.run.kind.kind, Kind::Chaos);
    EXPECT_NEAR(chaos.run.lambda, std::log(2.0), 0.05);
    EXPECT_TRUE(chaos.histogram.arcsine);
    const Histogram histogram = CountHistogram(4.0, 0.3, Map::Of(MapKind::Logistic), chaos.run);
    for (const int column : {72, 180, 360, 540, 647}) {
        const double x = (column + 0.5) / 719.0;
        const double arcsine = 1.0 / (3.141592653589793 * std::sqrt(x * (1.0 - x)));
        EXPECT_NEAR(HistogramDensity(histogram.counts[static_cast<std::size_t>(column)]) / arcsine, 1.0, 0.2)
            << "column " << column;
    }
    const RateAccount tent = AccountOf(Map::Of(MapKind::Tent), four, 300);
    ExpectOneAccount(tent);
    EXPECT_EQ(tent.orbit.says, Says::Lands);
    EXPECT_EQ(tent.orbit.values.front(), 0.0);
    EXPECT_GT(tent.orbit.period, 2);
    EXPECT_LE(tent.orbit.period, 60);
}

}  // namespace
