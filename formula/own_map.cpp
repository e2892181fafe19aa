/*
 * CheckOwnMap tests a typed formula by compiling it and, only if that succeeds, its two ranges by
 * CheckRange, r's before x's. The first failure sets the part and its matching error; the compiled
 * program itself is dropped.
 */
#include "formula/own_map.h"

#include <cmath>

namespace formula {

RangeProblem CheckRange(double from, double to) {
    // Tested first, since a NaN end makes the comparison below false and would pass for Reversed.
    if (!std::isfinite(from) || !std::isfinite(to)) {
        return RangeProblem::NotANumber;
    }
    if (!(from < to)) {
        return RangeProblem::Reversed;
    }
    // (the difference of two finite ends may overflow to infinity: too wide)
    return to - from <= kMaxRangeWidth ? RangeProblem::None : RangeProblem::TooWide;
}

OwnMapCheck CheckOwnMap(std::string_view text, double r1, double r2, double x1, double x2) {
    OwnMapCheck check;
    if (FormulaError error = CompileFormula(text).error; error.code != ErrorCode::None) {
        check.part = OwnMapPart::Formula;
        check.formula = error;
    } else if (RangeProblem rates = CheckRange(r1, r2); rates != RangeProblem::None) {
        check.part = OwnMapPart::RateRange;
        check.range = rates;
    } else if (RangeProblem values = CheckRange(x1, x2); values != RangeProblem::None) {
        check.part = OwnMapPart::ValueRange;
        check.range = values;
    }
    return check;
}

}  // namespace formula
