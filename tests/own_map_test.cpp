/*
 * Runs tables of inputs through formula::CheckRange, which judges one pair of ends, and
 * formula::CheckOwnMap, which judges a formula together with r's and x's ranges. CheckOwnMap names
 * a single part even when several are wrong, and the results for the other parts are expected to
 * stay at None, 0 or empty. Each failure message prints the input, so the table row can be found.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "formula/own_map.h"

namespace {

using formula::ErrorCode;
using formula::OwnMapPart;
using formula::RangeProblem;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();

TEST(OwnMap, ARangeIsTwoFiniteEndsInOrderAtMostAMillionApart) {
    struct Case {
        double from;
        double to;
        RangeProblem problem;
    };
    // Equal ends count as Reversed, so a range needs some width. Near 1e6 doubles lie about 1e-10
    // apart, so 1e6 + 1e-9 is a distinct value just past the limit. The ends ±kMax are finite
    // though their difference is infinite, so the answer must be TooWide and not NotANumber.
    const std::vector<Case> cases{
        {0.0, 4.0, RangeProblem::None},        {-2.0, 2.0, RangeProblem::None},
        {2e-3, 3e-3, RangeProblem::None},      {-5e5, 5e5, RangeProblem::None},  // exactly the widest
        {0.0, 1e6, RangeProblem::None},        {0.0, 1e6 + 1e-9, RangeProblem::TooWide},
        {-1e6, 1.0, RangeProblem::TooWide},    {-kMax, kMax, RangeProblem::TooWide},  // (its width overflows)
        {1.0, 1.0, RangeProblem::Reversed},    {3.0, -3.0, RangeProblem::Reversed},
        {kNaN, 1.0, RangeProblem::NotANumber}, {0.0, kNaN, RangeProblem::NotANumber},
        {0.0, kInf, RangeProblem::NotANumber}, {-kInf, 0.0, RangeProblem::NotANumber},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formula::CheckRange(c.from, c.to), c.problem) << c.from << " to " << c.to;
    }
}

TEST(OwnMap, TheFirstWrongPartIsTold) {
    struct Case {
        std::string text;
        double r1, r2, x1, x2;
        OwnMapPart part;
        ErrorCode code;
        // Counted from 1, with 0 for no formula error: in "r*x*y" the unknown y is character 5,
        // and in "r*(x" the unclosed parenthesis is character 3.
        int position;
        std::string detail;
        RangeProblem range;
    };
    // Rows with several faults fix the order of the checks; the 201-character formula is reported
    // at position 201 with no detail.
    const std::vector<Case> cases{
        {"r*x - x^3", 0, 3, -2, 2, OwnMapPart::None, ErrorCode::None, 0, "", RangeProblem::None},
        {"r*x*y", 0, 4, 0, 1, OwnMapPart::Formula, ErrorCode::UnknownName, 5, "y", RangeProblem::None},
        // the formula before a range, and r's before x's
        {"r*(x", 4, 0, 1, 0, OwnMapPart::Formula, ErrorCode::UnclosedParenthesis, 3, "(", RangeProblem::None},
        {"r*x", 4, 0, 1, 0, OwnMapPart::RateRange, ErrorCode::None, 0, "", RangeProblem::Reversed},
        {"r*x", 0, 4, 0, 2e6, OwnMapPart::ValueRange, ErrorCode::None, 0, "", RangeProblem::TooWide},
        {"r*x", 0, kNaN, 0, 1, OwnMapPart::RateRange, ErrorCode::None, 0, "", RangeProblem::NotANumber},
        {std::string(201, 'x'), 0, 4, 0, 1, OwnMapPart::Formula, ErrorCode::TooLong, 201, "",
         RangeProblem::None},
    };
    for (const Case& c : cases) {
        const formula::OwnMapCheck check = formula::CheckOwnMap(c.text, c.r1, c.r2, c.x1, c.x2);
        EXPECT_EQ(check.part, c.part) << c.text;
        EXPECT_EQ(check.formula.code, c.code) << c.text;
        EXPECT_EQ(check.formula.position, c.position) << c.text;
        EXPECT_EQ(check.formula.detail, c.detail) << c.text;
        EXPECT_EQ(check.range, c.range) << c.text;
    }
}

}  // namespace
