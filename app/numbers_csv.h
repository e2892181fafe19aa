#pragma once

#include <string>

#include "diagram/diagram_view.h"
#include "maps/rate.h"

// The numbers behind the pictures as CSV texts (RFC 4180): a header row,
// fields split by commas, "\r\n" after every row, the last too, and a dot for
// the decimal sign. Each single-precision value is written in the fewest
// significant digits that read back, as a float, as exactly that value.

// `value` in the fewest significant digits that read back as exactly it.
[[nodiscard]] std::string FloatText(float value);
// The same for a double, up to 17 digits.
[[nodiscard]] std::string DoubleText(double value);
// A rate in the fewest digits that read back as exactly it in its own
// number type: a sweep frame's as a float, any other as a double.
[[nodiscard]] std::string RateText(Rate rate);

// The orbit at `rate` from start `startThousandths` (as FrameOptions has
// it), one row for each n = 0 ... 72: "n,x,rate"; with `twin`, also the
// twin's value and how far apart the two lie, as SummariseTwin measures it:
// "n,x,twin,distance,rate". The rate is the one the orbit was stepped with,
// the same in every row, so that a spreadsheet can step it again. Values
// are written in the fewest digits that read back in the rate's number type.
[[nodiscard]] std::string OrbitCsv(Rate rate, int startThousandths, bool twin, const Map& map);

// The diagram's numbers for `view` (a valid one), one row for each of its
// kDiagramWidth columns: "column,rate,lyapunov,period,lowest,highest". The rate
// is the column's (as a float on the whole diagram, as a double on a zoomed
// view); λ is Lyapunov()'s to nine significant digits, or -inf; the period
// is the long run's (1 to 64, only where λ < 0, or ">64" for a longer
// cycle), empty for chaos; the lowest and highest are its cycle's, or for
// chaos those of the last kDiagramJudgedValues plotted values: LongRunAt's
// account of the column's rate.
[[nodiscard]] std::string DiagramCsv(const DiagramView& view, const Map& map);

// The period doublings of every map that doubles, as the universality table
// compares them: "map,n,rate,delta,d,alpha", rows n = 0 ... 12 with R_n (and
// δ_n for n = 1 ... 11, d_n and α_n for n = 1 ... 12) in the fewest digits
// that read back as the same double, then a row n = "inf" with r∞.
[[nodiscard]] std::string DoublingCsv();

// The periodic windows of every map that has them, in the universal order:
// "map,word,period,onset,superstable,doubling", rates in the fewest digits
// that read back as the same double, an onset or doubling that was not found
// left empty. The tent, which has none, has no rows.
[[nodiscard]] std::string WindowsCsv();
