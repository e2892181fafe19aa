#pragma once

#include <string_view>

#include "formula/parse.h"

// Whether a map typed on the page can be taken: its formula f(x), and the
// ranges of r and of x that it is drawn over.
namespace formula {

// The widest range of r or of x a typed map is drawn over.
constexpr double kMaxRangeWidth = 1e6;

enum class RangeProblem {
    None,
    NotANumber,  // an end that is no finite number
    Reversed,    // the first end not below the second: empty or backwards
    TooWide,     // wider than kMaxRangeWidth
};

// The range from `from` to `to`: finite, from < to, to − from ≤ kMaxRangeWidth.
[[nodiscard]] RangeProblem CheckRange(double from, double to);

// Which part of a typed map is wrong, the first one found in this order.
enum class OwnMapPart { None, Formula, RateRange, ValueRange };

struct OwnMapCheck {
    OwnMapPart part = OwnMapPart::None;
    FormulaError formula;                     // the formula's error, where the part is the formula
    RangeProblem range = RangeProblem::None;  // the range's, where the part is a range
};

// The formula `text` with r from r1 to r2 and x from x1 to x2.
[[nodiscard]] OwnMapCheck CheckOwnMap(std::string_view text, double r1, double r2, double x1, double x2);

}  // namespace formula
