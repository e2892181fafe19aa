#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "app/numbers_csv.h"
#include "app/orbit_account.h"
#include "diagram/long_run.h"
#include "diagram/lyapunov.h"
#include "maps/orbit.h"
#include "support/diagram_csv.h"

namespace {

using Kind = DiagramColumnKind::Kind;
using Says = OrbitAccount::Says;

// What the logistic map's sentence tells of the orbit from `start` at `rate`.
template <typename F>
OrbitAccount Tell(F rate, F start) {
    return TellOrbit(rate, start, Map::Of(MapKind::Logistic),
                     LongRunAt(Map::Of(MapKind::Logistic), rate, start));
}

TEST(LongRun, AKindIsTheShortestRepeatToOneRow) {
    const struct {
        float rate;
        DiagramColumnKind kind;
    } cases[] = {
        {0.5F, {Kind::DiesOut, 1}}, {2.8F, {Kind::Settles, 1}}, {3.2F, {Kind::Cycle, 2}},
        {3.5F, {Kind::Cycle, 4}},   {3.56F, {Kind::Cycle, 8}},  {3.835F, {Kind::Cycle, 3}},
        {3.9F, {Kind::Chaos, 0}},
    };
    for (const auto& c : cases) {
        const DiagramColumnKind kind = LongRunAt(Map::Of(MapKind::Logistic), c.rate).kind;
        EXPECT_TRUE(kind == c.kind) << "r = " << c.rate << ": kind " << static_cast<int>(kind.kind)
                                    << ", period " << kind.period;
    }
}

// In single precision a chaotic orbit may fall onto a float cycle that the
// map would leave: λ > 0 says so, and the repeat is not a cycle.
TEST(LongRun, ARepeatCountsAsACycleOnlyWhereLambdaIsBelowZero) {
    DiagramValues threeCycle{};
    for (std::size_t i = 0; i < threeCycle.size(); ++i) {
        threeCycle[i] = std::array<float, 3>{0.2F, 0.5F, 0.9F}[i % 3];
    }
    EXPECT_TRUE(ClassifyDiagramColumn(threeCycle, -0.1) == (DiagramColumnKind{Kind::Cycle, 3}));
    EXPECT_TRUE(ClassifyDiagramColumn(threeCycle, 0.14) == (DiagramColumnKind{Kind::Chaos, 0}));
    EXPECT_TRUE(ClassifyDiagramColumn(threeCycle, 0.0) == (DiagramColumnKind{Kind::Chaos, 0}));
    EXPECT_TRUE(ClassifyDiagramColumn(threeCycle, NAN) == (DiagramColumnKind{Kind::Chaos, 0}));
    EXPECT_TRUE(ClassifyDiagramColumn(threeCycle, -INFINITY) == (DiagramColumnKind{Kind::Cycle, 3}));
    // Rates whose float orbits repeat with λ > 0, once told as cycles of 45 and 29.
    for (const int frame : {1926, 1974}) {
        const LongRun run = LongRunAt(Map::Of(MapKind::Logistic), SweepRate(frame));
        EXPECT_GT(run.lambda, 0.0) << frame;
        EXPECT_EQ(run.kind.kind, Kind::Chaos) << frame;
    }
}

// Where the runs of frames begin, against the mathematics' own bifurcation
// points; each run is one kind, and together they cover the sweep.
TEST(LongRun, TheRunsOfFramesFollowTheRoadToChaos) {
    const std::vector<DiagramRun> runs = WholeDiagramRuns(Map::Of(MapKind::Logistic));
    ASSERT_GE(runs.size(), 10U);
    EXPECT_EQ(runs.front().firstFrame, 0);
    EXPECT_EQ(runs.back().lastFrame, kSweepLength - 1);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].firstFrame, runs[i - 1].lastFrame + 1);
        EXPECT_FALSE(runs[i].kind == runs[i - 1].kind);
        EXPECT_EQ(runs[i].fromRate, SweepRate(runs[i].firstFrame));
        EXPECT_EQ(runs[i].toRate, SweepRate(runs[i].lastFrame));
    }
    const auto firstFrom = [&runs](DiagramColumnKind kind, double from = 0.0) -> const DiagramRun* {
        const auto found = std::find_if(runs.begin(), runs.end(), [&](const DiagramRun& run) {
            return run.kind == kind && static_cast<double>(run.fromRate) >= from;
        });
        return found == runs.end() ? nullptr : &*found;
    };
    EXPECT_EQ(runs.front().kind, (DiagramColumnKind{Kind::DiesOut, 1}));
    const struct {
        DiagramColumnKind kind;
        double from;
        double startsAt;
    } starts[] = {
        {{Kind::Settles, 1}, 0.0, 1.0},
        {{Kind::Cycle, 2}, 0.0, 3.0},
        {{Kind::Cycle, 4}, 0.0, 1.0 + std::sqrt(6.0)},
        {{Kind::Cycle, 8}, 0.0, 3.5441},
        {{Kind::Chaos, 0}, 0.0, 3.5699},
        {{Kind::Cycle, 3}, 3.7, 1.0 + std::sqrt(8.0)},
    };
    for (const auto& s : starts) {
        const DiagramRun* run = firstFrom(s.kind, s.from);
        ASSERT_NE(run, nullptr) << "no run of kind " << static_cast<int>(s.kind.kind) << "/" << s.kind.period;
        EXPECT_NEAR(static_cast<double>(run->fromRate), s.startsAt, 0.01)
            << "kind " << static_cast<int>(s.kind.kind) << "/" << s.kind.period;
    }
    const DiagramRun* settles = firstFrom({Kind::Settles, 1});
    EXPECT_LT(settles->firstValue, 0.05F);
    EXPECT_NEAR(static_cast<double>(settles->lastValue), 1.0 - 1.0 / 3.0, 0.02);
}

// The period that the sentence under the pictures names: 0 for chaos.
int SaidPeriod(const OrbitAccount& account) {
    return account.says == Says::Unsettled || account.says == Says::Lingers ? 0 : account.period;
}

// Every frame of the sweep, from 0.5 and from 0.3: the sentence, the
// table's row that holds the frame's rate, the CSV's row of its column and
// λ's sentence tell the same account of cycle or chaos, and of the period.
TEST(LongRun, EveryFramesSentenceTableRowCsvRowAndLambdaAgree) {
    const std::vector<DiagramRun> runs = WholeDiagramRuns(Map::Of(MapKind::Logistic));
    const std::vector<std::string> csv = CsvPeriods(DiagramView{}, MapKind::Logistic);
    ASSERT_EQ(csv.size(), static_cast<std::size_t>(kDiagramWidth));
    std::size_t run = 0;
    for (int frame = 0; frame < kSweepLength; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const float rate = SweepRate(frame);
        while (runs[run].lastFrame < frame) {
            ++run;
        }
        const DiagramColumnKind table = runs[run].kind;
        for (const float start : {0.5F, 0.3F}) {
            EXPECT_EQ(SaidPeriod(Tell(rate, start)), table.period) << "from " << start;
        }
        if (frame % 2 == 0) {
            const std::string& period = csv[static_cast<std::size_t>(frame / 2)];
            EXPECT_EQ(period, table.kind == Kind::Chaos ? "" : std::to_string(table.period));
        }
        const LyapunovSummary lambda = SummariseLyapunov(Lyapunov(Map::Logistic(), rate));
        if (table.kind == Kind::Chaos) {
            EXPECT_NE(lambda.kind, LyapunovSummary::Kind::Order) << "λ " << lambda.lambda;
            EXPECT_NE(lambda.kind, LyapunovSummary::Kind::Meets) << "λ " << lambda.lambda;
        } else {
            EXPECT_NE(lambda.kind, LyapunovSummary::Kind::Chaos) << "λ " << lambda.lambda;
        }
    }
}

// The same on a zoomed view of chaos and its windows: each column's CSV
// period is the one its rate's sentence names.
TEST(LongRun, AZoomedDiagramsColumnsAndSentencesAgree) {
    const DiagramView view{3.75, 4.0, 0.0, 1.0};
    const std::vector<std::string> csv = CsvPeriods(view, MapKind::Logistic);
    ASSERT_EQ(csv.size(), static_cast<std::size_t>(kDiagramWidth));
    for (int column = 0; column < kDiagramWidth; ++column) {
        // (a zoomed view's columns, and their long runs, in double precision)
        const double rate = DiagramColumnRate(view, column);
        const int said = SaidPeriod(Tell(rate, 0.5));
        EXPECT_EQ(csv[static_cast<std::size_t>(column)], said == 0 ? "" : std::to_string(said))
            << "column " << column << ", r = " << rate;
    }
}

// Where the 72 steps shown and the long run differ, the sentence tells the
// long run.
TEST(TellOrbit, TellsTheLongRunWhereTheStepsShownDoNotYetReachIt) {
    const struct {
        int frame;
        float start;
        Says says;
        int period;
    } cases[] = {
        {1750, 0.5F, Says::Cycle, 4},
        {1850, 0.5F, Says::Unsettled, 0},
        {1000, 0.5F, Says::Settles, 1},
        // 2.96: the fixed point, which the steps shown still circle as two values.
        {1480, 0.5F, Says::SettlesLater, 1},
        // 3.912: a 32-cycle whose values pair up within a pixel row, which
        // the steps shown do not reach.
        {1956, 0.5F, Says::CycleLater, 32},
        {1956, 0.3F, Says::CycleLater, 32},
        // 3.000: the orbit still closes in on the 2-cycle of 0.665 and 0.668
        // long after the steps shown.
        {1500, 0.5F, Says::CycleLater, 2},
        // 0.952 and 1.000: x falls to 0, at 1.000 only slowly.
        {476, 0.5F, Says::DiesOut, 1},
        {500, 0.5F, Says::CreepsOut, 1},
    };
    for (const auto& c : cases) {
        const OrbitAccount account = Tell(SweepRate(c.frame), c.start);
        EXPECT_EQ(account.says, c.says) << "frame " << c.frame << " from " << c.start;
        EXPECT_EQ(account.period, c.period) << "frame " << c.frame << " from " << c.start;
    }
    const OrbitAccount later = Tell(SweepRate(1480), kInitialOrbitValue);
    EXPECT_NEAR(static_cast<double>(later.values.at(0)), 1.0 - 1.0 / 2.96, 0.002);
    const OrbitAccount cycle = Tell(SweepRate(1956), kInitialOrbitValue);
    ASSERT_EQ(cycle.values.size(), 2U);
    EXPECT_LT(cycle.values[0], cycle.values[1]);
    const OrbitAccount three = Tell(SweepRate(1500), kInitialOrbitValue);
    ASSERT_EQ(three.values.size(), 2U);
    EXPECT_NEAR(static_cast<double>(three.values[0]), 0.665, 5e-4);
    EXPECT_NEAR(static_cast<double>(three.values[1]), 0.668, 5e-4);
}

}  // namespace
