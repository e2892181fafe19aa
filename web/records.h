#pragma once

#include <string>
#include <string_view>

// What the page reads from the program: records of doubles with named
// fields, each defined once here. VANTREEL_RECORD declares the struct that
// an export fills and keeps its field list as text; the page asks for every
// record's fields (RecordLayouts) and reads a record's values by those
// names (web/site/records.js), never by position. A field written name[n]
// is n values. A field whose values name one of a few cases (what an
// orbit does, say) is read as the case's name, from kChoices.
//
// A table is a header record, then as many row records as it says.

template <typename Record>
inline constexpr std::string_view kNameOf{};
template <typename Record>
inline constexpr std::string_view kFieldsOf{};

// (a macro, since only the preprocessor turns the fields into their names)
// NOLINTNEXTLINE(cppcoreguidelines-macro-usage)
#define VANTREEL_RECORD(Name, ...)                           \
    struct Name {                                            \
        double __VA_ARGS__;                                  \
    };                                                       \
    template <>                                              \
    inline constexpr std::string_view kNameOf<Name> = #Name; \
    template <>                                              \
    inline constexpr std::string_view kFieldsOf<Name> = #__VA_ARGS__

// What the orbit's sentence says at a rate (app/orbit_account.h): `says`,
// the period (for `lands`, the step it lands at), how many values follow.
VANTREEL_RECORD(OrbitRecord, says, period, count, values[64]);
// How chaotic the orbit is: `kind`, λ, e^λ, the steps in which λ predicts
// that the twin's 0.001 grows to 0.1 (0 but for chaos), and near λ = 0 the
// landmark named, its n and its rate.
VANTREEL_RECORD(LyapunovRecord, kind, lambda, growth, twinSteps, landmark, landmarkN, landmarkRate);
// How the twin from `start` goes beside the orbit: the first step at which
// they lie more than 0.1 apart (0 if none), how far apart they come at most
// before it, 1 if they end nearer than they start, how far apart they start
// and end.
VANTREEL_RECORD(TwinRecord, start, partsAt, largest, closer, first, last);
// What the histogram says: 1 if its orbit is on a cycle (0 for chaos), the
// cycle's points, a fixed point's value, the least and greatest values, how
// many places are most visited (1 or 2) and where, 1 if values still creep
// towards the cycle, how many columns the values fill, 1 if the population
// dies out.
VANTREEL_RECORD(HistogramRecord, cycles, points, value, lowest, highest, peaks, places[2], creeps, columns,
                diesOut);
// How the twin's distance changes: `says`, the first and last steps
// measured, the step at which it falls below 10⁻⁸ (0 for none), the mean
// factor a step.
VANTREEL_RECORD(DistanceRecord, says, first, last, below, factor);
// The renormalisation picture: 1 if the map has one, the α its levels are
// rescaled by, the order of its top (2, or 4 for a flat one), the largest
// distance between the curves of levels n − 1 and n, n = 1 … 5.
VANTREEL_RECORD(RenormalisationRecord, shown, alpha, top, apart[5]);
// The starts in the rate's number type: the orbit's and the twin's.
VANTREEL_RECORD(StartsRecord, start, twin);
// Where fⁿ meets the diagonal: the points, then a row for each period.
VANTREEL_RECORD(DiagonalHeader, points, periods);
VANTREEL_RECORD(DiagonalRow, period, cycles);
// The runs of a diagram's columns that share a kind: how many, then for each
// its kind, its period, the rates it runs from and to, and the last plotted
// values of its first and last columns.
VANTREEL_RECORD(RunsHeader, runs);
VANTREEL_RECORD(RunRow, kind, period, fromRate, toRate, firstValue, lastValue);
// The period-doubling cascade: its rows n = 0 … 12 (0 for a map that does
// not double), r∞ and the map's |α| as a hint; each row Rₙ, δₙ (NaN where
// there is none), the view that shows the doubling (r1 = r2 = 0 for none),
// bₙ, the signed distance dₙ from ½ to the superstable cycle's nearest other
// point and αₙ = dₙ / dₙ₊₁ (NaN for n = 0).
VANTREEL_RECORD(DoublingHeader, rows, end, alphaHint, hump);
VANTREEL_RECORD(DoublingRow, rate, delta, r1, r2, x1, x2, birth, distance, alpha);
// The periodic windows in the universal order: how many, and how many band
// mergings follow the windows' rows as plain values, M_1 > M_2 > …; each
// window's period p, its word as a number whose p − 1 binary digits, from
// the highest, are its letters (1 for R, 0 for L), 1 if born by doubling (0
// in a tangent bifurcation), its onset, superstable rate and first doubling
// (NaN for one not found).
VANTREEL_RECORD(WindowsHeader, windows, mergings, hump);
VANTREEL_RECORD(WindowRow, period, letters, bornByDoubling, onset, superstable, doubling);

// Every record's fields and every field's choices, as the page reads them:
// "OrbitRecord:says, period, count, values[64]\n" for each record, then
// "OrbitRecord.says=settles cycle …\n" for each field with choices.
[[nodiscard]] std::string RecordLayouts();
