#include "diagram/view_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "diagram/diagram_view.h"
#include "diagram/long_run.h"
#include "maps/orbit.h"

namespace {

using Kind = DiagramColumnKind::Kind;

// The whole diagram keeps the sweep's runs; a zoomed view's runs cover its
// own columns, one after another, each column's kind its rate's long run.
TEST(ViewRuns, AZoomedViewsRunsAreItsOwnColumns) {
    const std::vector<DiagramRun> whole = ViewDiagramRuns(Map::Of(MapKind::Logistic), DiagramView{});
    const std::vector<DiagramRun> sweep = WholeDiagramRuns(Map::Of(MapKind::Logistic));
    ASSERT_EQ(whole.size(), sweep.size());
    EXPECT_EQ(whole.back().lastFrame, kSweepLength - 1);

    for (const DiagramView view : {DiagramView{3.82, 3.87, 0.0, 1.0}, DiagramView{3.5, 3.6, 0.3, 0.9},
                                   DiagramView{0.0, 4.0, 0.25, 0.75}}) {
        SCOPED_TRACE(std::to_string(view.r1) + " to " + std::to_string(view.r2));
        const std::vector<DiagramRun> runs = ViewDiagramRuns(Map::Of(MapKind::Logistic), view);
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().firstFrame, 0);
        EXPECT_EQ(runs.back().lastFrame, kDiagramWidth - 1);
        EXPECT_EQ(runs.front().fromRate, DiagramColumnRate(view, 0));
        EXPECT_EQ(runs.back().toRate, DiagramColumnRate(view, kDiagramWidth - 1));
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (i > 0) {
                EXPECT_EQ(runs[i].firstFrame, runs[i - 1].lastFrame + 1);
                EXPECT_FALSE(runs[i].kind == runs[i - 1].kind);
            }
            for (const int column :
                 {runs[i].firstFrame, (runs[i].firstFrame + runs[i].lastFrame) / 2, runs[i].lastFrame}) {
                EXPECT_TRUE(
                    LongRunAt(Map::Of(MapKind::Logistic), static_cast<float>(DiagramColumnRate(view, column)))
                        .kind == runs[i].kind)
                    << "column " << column;
            }
        }
    }
}

// What a view shows in words, against the mathematics: the period-3 window
// opens at 1 + √8 and doubles to 6 near 3.8415; inside the cascade the
// cycle of 4 is born at 1 + √6 and gives way to 8 near 3.5441. (A stable
// cycle near its birth settles slowly, and may be told a few columns early.)
TEST(ViewRuns, AViewsRunsSayWhatItShows) {
    const struct {
        DiagramView view;
        DiagramColumnKind kind;
        double startsAt;
        DiagramColumnKind next;
    } cases[] = {
        {{3.82, 3.845, 0.0, 1.0}, {Kind::Cycle, 3}, 1.0 + std::sqrt(8.0), {Kind::Cycle, 6}},
        {{3.4, 3.56, 0.0, 1.0}, {Kind::Cycle, 4}, 1.0 + std::sqrt(6.0), {Kind::Cycle, 8}},
        {{3.4, 3.56, 0.2, 0.4}, {Kind::Cycle, 2}, 3.4, {Kind::Cycle, 4}},
    };
    for (const auto& c : cases) {
        const std::vector<DiagramRun> runs = ViewDiagramRuns(Map::Of(MapKind::Logistic), c.view);
        std::size_t i = 0;
        while (i < runs.size() && !(runs[i].kind == c.kind)) {
            ++i;
        }
        ASSERT_LT(i + 1, runs.size()) << c.view.r1 << ": no run of period " << c.kind.period;
        EXPECT_NEAR(static_cast<double>(runs[i].fromRate), c.startsAt, 1e-3) << c.view.r1;
        EXPECT_TRUE(runs[i + 1].kind == c.next)
            << c.view.r1 << ": then " << static_cast<int>(runs[i + 1].kind.kind) << "/"
            << runs[i + 1].kind.period;
    }
}

// The frame that stands for a rate in a view: the nearest inside it, or none
// where the view falls between two frames.
TEST(ViewRuns, TheFrameNearestARateInsideAView) {
    const auto rateOf = [](int frame) { return static_cast<double>(SweepRate(frame)); };
    const struct {
        DiagramView view;
        double rate;
        int frame;
    } cases[] = {
        {{0.0, 4.0, 0.0, 1.0}, 3.5699, 1785},
        // The nearest frame, 1785, lies to the right of the view: 1784 is inside.
        {{3.566, 3.5695, 0.0, 1.0}, 3.5694, 1784},
        // A rate left of the view: the view's first frame.
        {{3.6, 3.7, 0.0, 1.0}, 3.0, 1800},
        // A rate right of it: its last (frame 1850's single-precision rate
        // lies a little above 3.7).
        {{3.6, 3.7, 0.0, 1.0}, 3.9, 1849},
        // Between frames 1784 (3.568) and 1785 (3.570): none.
        {{3.5691, 3.5695, 0.0, 1.0}, 3.5692, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestFrameInView(FrameRates(MapRanges{}), c.view, c.rate), c.frame)
            << c.view.r1 << " to " << c.view.r2 << ", " << c.rate;
        if (c.frame >= 0) {
            EXPECT_GE(rateOf(c.frame), c.view.r1);
            EXPECT_LE(rateOf(c.frame), c.view.r2);
        }
    }
}

}  // namespace
