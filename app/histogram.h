#pragma once

#include <array>

#include "app/orbit_picture.h"
#include "diagram/long_run.h"
#include "maps/orbit.h"

// Where a long orbit spends its time: its values counted into the columns
// of the cobweb's x, 0 to 1, and drawn as bars of density. The orbit is
// stepped in double precision: in single precision a chaotic orbit falls
// onto a cycle of a few hundred floats within the 101,000 steps (at r = 3.7
// from ½, say), and its bars would show that cycle's values, not the map's. For a chaotic
// orbit the bars approach the map's invariant density; for the logistic map
// at r = 4 that is 1 / (π √(x(1 − x))), drawn over them near r = 4.

constexpr int kHistogramWarmUp = 1000;     // steps taken before counting
constexpr int kHistogramCounted = 100000;  // values counted after them
// Columns 0 to 719, as CobwebColumn places x; each is 1/719 wide in x.
constexpr int kHistogramColumns = kScreenWidth - 1;
constexpr double kHistogramTop = 5.0;  // the density on the top row

// The least and greatest values are rounded to the rate's number type.
struct Histogram {
    std::array<int, kHistogramColumns> counts{};
    double lowest = 1.0;
    double highest = 0.0;
};

// The counted values of the orbit from `start` at `rate`, whose long run
// from that start is `run`: kHistogramCounted of them after kHistogramWarmUp
// steps, or, on a cycle, after the steps the orbit takes to reach it (from
// the run's own value there), so that a cycle's values are counted on it.
// F is the rate's number type; the orbit is stepped in double either way.
template <typename F>
[[nodiscard]] Histogram CountHistogram(F rate, F start, const Map& map, const LongRun& run);

// The density of a column that `count` values fall in: count / (100,000 ×
// 1/719); and the row it reaches, 719 for 0 and 0 for kHistogramTop.
[[nodiscard]] double HistogramDensity(int count);
[[nodiscard]] int HistogramRow(double density);

// Whether the arcsine density is drawn: for the logistic map where the rate
// shown reads 3.990 or more.
[[nodiscard]] bool ShowsArcsine(double rate, const Map& map);

// What the histogram's sentence says, from the long run that its orbit
// follows: for a cycle of `points` values (`value` the one of a fixed point),
// whether every counted value falls within a column of them (else the orbit
// still `creeps` towards them, from `lowest` to `highest`) and in how many
// `columns`; for chaos the least and greatest values and the places most
// visited, the centres of the two fullest columns at least 0.1 apart,
// ascending (`peaks` of them: 1 where no other column so far off holds any).
struct HistogramSummary {
    bool cycles = false;
    bool creeps = false;
    int points = 0;
    int columns = 0;
    double value = 0.0;  // these three in the rate's number type, widened
    double lowest = 0.0;
    double highest = 0.0;
    int peaks = 0;
    std::array<double, 2> places{};
    bool arcsine = false;
};

template <typename F>
[[nodiscard]] HistogramSummary SummariseHistogram(F rate, F start, const Map& map, const LongRun& run);

// Draws the histogram into the global screen's buffer, over what is there:
// a grey line at density 1; white bars from the bottom row, each cut at the
// top with an orange pixel where it would reach past it; the arcsine
// density in orange where ShowsArcsine.
template <typename F>
void DrawHistogram(F rate, F start, const Map& map);
