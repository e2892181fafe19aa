/*
 * Checks the formula library from text to numbers: compiling, error reports, evaluation,
 * derivatives and slopes. The checks form a chain. Evaluation is held to C++ written by hand,
 * lanes to evaluation of one value, the Differentiator to closed forms, differences and the
 * Evaluator, and the Slopes to the Differentiator. Where two paths must do the same operations,
 * results are compared by their bits; a tolerance appears only where the reference is computed
 * another way. The tests share nothing but constant tables and helpers, so they can run in any
 * order, and the random ones start from fixed seeds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "formula/derivatives.h"
#include "formula/elementary.h"
#include "formula/evaluate.h"
#include "formula/parse.h"
#include "formula/slopes.h"
#include "maps/lanes.h"
#include "maps/maps.h"
#include "support/same_bits.h"

namespace {

using formula::ErrorCode;

// Both serve as inputs and as expected results. An expected NaN can't be checked with EXPECT_EQ,
// since NaN compares unequal even to itself; an expected ∞ can.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compiles a formula that the test takes to be good. A failure is recorded with the library's own
// description, but EXPECT_TRUE doesn't stop the test, so the fallback to an empty Program keeps
// value_or from throwing where value() would. The checks after it may then fail as well; the first
// message is the one to read.
formula::Program Compile(const std::string& text) {
    formula::Compiled compiled = formula::CompileFormula(text);
    EXPECT_TRUE(compiled.program.has_value()) << text << ": " << formula::Describe(compiled.error);
    return compiled.program.value_or(formula::Program{});
}

// A formula and the same computation written out in C++, in the order the
// text gives it, with the library's own functions: the two must agree to
// the bit.
struct Good {
    std::string text;
    // Takes r first, then x, the order that Evaluate uses too. Swapping them in a new entry would
    // still compile.
    std::function<double(double, double)> expected;
};

// The table is built on the first call and lives until the program ends. Every call returns the
// same vector, which lets a caller take begin() from one call and end() from another.
const std::vector<Good>& GoodFormulas() {
    using elementary::Cos;
    using elementary::Exp;
    using elementary::Log;
    using elementary::Pow;
    using elementary::Sin;
    // The entries fix the grammar. A product without a sign ranks with division, from left to
    // right: "1/2x" at x = 0.5 is (1/2)*0.5 = 0.25, not 1/(2*0.5) = 1. Powers group from the right
    // and bind tighter than a minus before them, so "-x^2" is -(x*x). In "2e-3x" the e belongs to
    // the number, in "2e" it is the constant. A square is expected as x*x but a cube as Pow(x,
    // 3.0), because the last bit can depend on which is used.
    static const std::vector<Good> formulas{
        {"r*x*(1-x)", [](double r, double x) { return (r * x) * (1.0 - x); }},
        {"2x", [](double, double x) { return 2.0 * x; }},
        {"2 x", [](double, double x) { return 2.0 * x; }},
        {"r x", [](double r, double x) { return r * x; }},
        {"2(x+1)", [](double, double x) { return 2.0 * (x + 1.0); }},
        {"(x)(x)", [](double, double x) { return x * x; }},
        {"1/2x", [](double, double x) { return (1.0 / 2.0) * x; }},
        {"1/2/x", [](double, double x) { return (1.0 / 2.0) / x; }},
        {"x-1-r", [](double r, double x) { return (x - 1.0) - r; }},
        {"x - -r", [](double r, double x) { return x - -r; }},
        {"-x^2", [](double, double x) { return -(x * x); }},
        {"(-x)^2", [](double, double x) { return x * x; }},
        {"2^3^x", [](double, double x) { return Pow(2.0, Pow(3.0, x)); }},
        {"x^-r", [](double r, double x) { return Pow(x, -r); }},
        {"2^-x^2", [](double, double x) { return Pow(2.0, -(x * x)); }},
        {"2x^2", [](double, double x) { return 2.0 * (x * x); }},
        {"-2x", [](double, double x) { return -2.0 * x; }},
        {"--x", [](double, double x) { return x; }},
        {"2e-3x", [](double, double x) { return 0.002 * x; }},
        {"1.5E+2 + .25 + 3.", [](double, double) { return (150.0 + 0.25) + 3.0; }},
        {"2e", [](double, double) { return 2.0 * 2.718281828459045; }},
        {"pi x", [](double, double x) { return 3.141592653589793 * x; }},
        {"e^x", [](double, double x) { return Pow(2.718281828459045, x); }},
        {"r*cos(x)", [](double r, double x) { return r * Cos(x); }},
        {"r sin(pi x)/4", [](double r, double x) { return (r * Sin(3.141592653589793 * x)) / 4.0; }},
        {"x*exp(r*(1-x))", [](double r, double x) { return x * Exp(r * (1.0 - x)); }},
        {"r - x^2", [](double r, double x) { return r - x * x; }},
        {"r*x - x^3", [](double r, double x) { return r * x - Pow(x, 3.0); }},
        {"r/4*(1-abs(2*x-1)^4)",
         [](double r, double x) { return (r / 4.0) * (1.0 - Pow(std::fabs(2.0 * x - 1.0), 4.0)); }},
        {"sqrt(abs(x)) + log(r)", [](double r, double x) { return std::sqrt(std::fabs(x)) + Log(r); }},
        {"min(x, 1 - x) * max(r, 2)",
         [](double r, double x) { return (x <= 1.0 - x ? x : 1.0 - x) * (r >= 2.0 ? r : 2.0); }},
        {"floor(10x)/10", [](double, double x) { return std::floor(10.0 * x) / 10.0; }},
        {"  sin ( x )\t+\ncos(x) ", [](double, double x) { return Sin(x) + Cos(x); }},
        {"x", [](double, double x) { return x; }},
        {"3", [](double, double) { return 3.0; }},
        {"-0", [](double, double) { return -0.0; }},
    };
    return formulas;
}

TEST(Formula, GoodFormulasComputeAsWrittenOut) {
    // The rates are all positive, so log(r) is finite throughout. Among the xs, 0.0 brings out
    // signed zeros, as in "-x^2", which must give -0.0 there, and 1.7 lies outside the unit
    // interval.
    const double rates[] = {0.5, 2.9, 3.7, 4.0};
    const double xs[] = {0.0, 0.1, 0.37, 0.5, 0.999, 1.7};
    for (const Good& good : GoodFormulas()) {
        const formula::Program program = Compile(good.text);
        for (const double r : rates) {
            for (const double x : xs) {
                // EXPECT_EQ would accept 0.0 for -0.0, and the "-0" entry would then prove nothing
                // about the sign.
                EXPECT_TRUE(SameBits(formula::Evaluate(program, r, x), good.expected(r, x)))
                    << good.text << " at r = " << r << ", x = " << x << ": "
                    << formula::Evaluate(program, r, x) << " against " << good.expected(r, x);
            }
        }
    }
}

TEST(Formula, TheLimitsAreAllowedAndOneMoreIsNot) {
    // One letter and kMaxFormulaCharacters - 1 spaces make exactly the longest text allowed.
    // Blanks at the end count towards the length.
    const std::string longest = "x" + std::string(formula::kMaxFormulaCharacters - 1, ' ');
    EXPECT_TRUE(formula::CompileFormula(longest).program.has_value());
    // As many open parentheses at once as are allowed. BadFormulasSayWhatIsWrongAndWhere tries one
    // more, for nesting and for length.
    const std::string deepest =
        std::string(formula::kMaxNesting, '(') + "x" + std::string(formula::kMaxNesting, ')');
    EXPECT_TRUE(formula::CompileFormula(deepest).program.has_value());
    EXPECT_EQ(formula::Evaluate(Compile(deepest), 1.0, 0.25), 0.25);
    // Long chains without parentheses are no nesting: 66 powers, 99 sums.
    std::string powers = "x";
    std::string sums = "x";
    // Powers group from the right, so the chain is x^(1^(1^...)) = x^1, which must give 0.25 back
    // exactly. The text grows to 1 + 66*2 = 133 characters.
    for (int i = 0; i < 66; ++i) {
        powers += "^1";
    }
    // 100 terms of 0.25 add up to 25. Every partial sum is a multiple of 0.25 and exact in double,
    // hence the plain EXPECT_EQ below. With 199 characters, this text also needs
    // kMaxFormulaCharacters to be at least that.
    for (int i = 0; i < 99; ++i) {
        sums += "+x";
    }
    EXPECT_EQ(formula::Evaluate(Compile(powers), 1.0, 0.25), 0.25);
    EXPECT_EQ(formula::Evaluate(Compile(sums), 1.0, 0.25), 25.0);
}

// A bad formula, what is wrong, at which character, about what.
struct Bad {
    std::string text;
    ErrorCode code;
    // Counted from 1, in characters. An operand missing at the end of the text is reported one
    // past the last character: "x*" gives 3.
    int position;
    // The piece of text at fault, or empty when there is none to show, as at the end of the text,
    // for invalid text and for a text that is too long.
    std::string detail;
};

TEST(Formula, BadFormulasSayWhatIsWrongAndWhere) {
    // One level too many. The error is expected at the first parenthesis beyond the limit,
    // character kMaxNesting + 1, not at the x or at the end.
    const std::string deep =
        std::string(formula::kMaxNesting + 1, '(') + "x" + std::string(formula::kMaxNesting + 1, ')');
    // The position is that of the cause, not of the place where parsing stopped. An unclosed
    // parenthesis is reported where it opens ("sin(x" gives 4), a wrong argument count at the
    // function's name ("sin(min (x))" gives 5). Length goes before names: a long run of x is
    // TooLong, not an unknown name. "é" with kMaxFormulaCharacters spaces is one character too
    // long but two bytes, so a position counted in bytes would be off.
    const Bad cases[] = {
        {"x + y", ErrorCode::UnknownName, 5, "y"},
        {"rx", ErrorCode::UnknownName, 1, "rx"},
        {"x2", ErrorCode::UnknownName, 1, "x2"},
        {"2ex", ErrorCode::UnknownName, 2, "ex"},
        {"tan(x)", ErrorCode::UnknownName, 1, "tan"},
        {"", ErrorCode::Empty, 1, ""},
        {"   ", ErrorCode::Empty, 1, ""},
        {"x*", ErrorCode::MissingOperand, 3, ""},
        {"x**2", ErrorCode::MissingOperand, 3, "*"},
        {"*x", ErrorCode::MissingOperand, 1, "*"},
        {"+x", ErrorCode::MissingOperand, 1, "+"},
        {"()", ErrorCode::MissingOperand, 2, ")"},
        {"x^", ErrorCode::MissingOperand, 3, ""},
        {"-", ErrorCode::MissingOperand, 2, ""},
        {"(x", ErrorCode::UnclosedParenthesis, 1, "("},
        {"sin(x", ErrorCode::UnclosedParenthesis, 4, "("},
        {"x)", ErrorCode::UnmatchedParenthesis, 2, ")"},
        {"sin x", ErrorCode::MissingParenthesis, 1, "sin"},
        {"2 cos", ErrorCode::MissingParenthesis, 3, "cos"},
        {"min(x)", ErrorCode::WrongArgumentCount, 1, "min"},
        {"sin(x, 2)", ErrorCode::WrongArgumentCount, 1, "sin"},
        {"sin(min (x))", ErrorCode::WrongArgumentCount, 5, "min"},
        {"(x, 2)", ErrorCode::UnexpectedCharacter, 3, ","},
        {"x, 2", ErrorCode::UnexpectedCharacter, 2, ","},
        {"x = 2", ErrorCode::UnexpectedCharacter, 3, "="},
        {"1.2.3", ErrorCode::BadNumber, 1, "1.2."},
        {".", ErrorCode::BadNumber, 1, "."},
        {"x+.e3", ErrorCode::BadNumber, 3, "."},
        {"1e999", ErrorCode::NumberTooLarge, 1, "1e999"},
        // Characters, not bytes: "é" and "×" are two bytes each, "𝑥" four.
        {"x × 2", ErrorCode::UnexpectedCharacter, 3, "×"},
        {"é + y", ErrorCode::UnexpectedCharacter, 1, "é"},
        {"(x − 1)", ErrorCode::UnexpectedCharacter, 4, "−"},
        {"2·𝑥", ErrorCode::UnexpectedCharacter, 2, "·"},
        {"sin(é)", ErrorCode::UnexpectedCharacter, 5, "é"},
        {"x\xff", ErrorCode::InvalidText, 2, ""},
        {"x\xc3", ErrorCode::InvalidText, 2, ""},
        {"\xed\xa0\x80", ErrorCode::InvalidText, 1, ""},
        {std::string(formula::kMaxFormulaCharacters + 1, 'x'), ErrorCode::TooLong,
         formula::kMaxFormulaCharacters + 1, ""},
        {"é" + std::string(formula::kMaxFormulaCharacters, ' '), ErrorCode::TooLong,
         formula::kMaxFormulaCharacters + 1, ""},
        {deep, ErrorCode::TooDeep, formula::kMaxNesting + 1, "("},
    };
    for (const Bad& bad : cases) {
        const formula::Compiled compiled = formula::CompileFormula(bad.text);
        // The text is streamed into each check because the loop goes on after a failure, and the
        // message would not tell the cases apart otherwise.
        EXPECT_FALSE(compiled.program.has_value()) << bad.text;
        EXPECT_EQ(formula::ErrorKey(compiled.error.code), formula::ErrorKey(bad.code)) << bad.text;
        EXPECT_EQ(compiled.error.position, bad.position) << bad.text;
        EXPECT_EQ(compiled.error.detail, bad.detail) << bad.text;
    }
    EXPECT_EQ(formula::Describe(formula::CompileFormula("x + y").error), "unknown name 'y' at character 5");
}

// Typed, the logistic map steps exactly as LogisticMap::Step, in float and
// in double, one value or lanes.
TEST(Formula, TheTypedLogisticMapStepsAsTheBuiltInOne) {
    const formula::Program program = Compile("r*x*(1-x)");
    formula::Evaluator<float> single(program);
    formula::Evaluator<double> twice(program);
    // The seed fixes the generator's sequence. The standard leaves the algorithm of
    // uniform_real_distribution open, so the values drawn can still differ between standard
    // libraries.
    std::mt19937 random(2027);
    // With r up to 4 and x in [0, 1], the map stays in [0, 1]: its peak, at x = 1/2, is r/4. The
    // orbits below therefore never run off to infinity, where a comparison would say little.
    std::uniform_real_distribution<float> rates(0.0F, 4.0F);
    std::uniform_real_distribution<float> xs(0.0F, 1.0F);
    for (int i = 0; i < 20000; ++i) {
        const float r = rates(random);
        float x = xs(random);
        // Both orbits start from the same value, which widening keeps exactly. From then on each
        // rounds in its own type and they drift apart, so each is compared only with the built-in
        // map in that type.
        double xd = x;
        for (int step = 0; step < 50; ++step) {
            const float next = single(r, x);
            // ASSERT rather than EXPECT: with 20000 starts of 50 steps, one wrong operation could
            // otherwise print up to a million failures.
            ASSERT_TRUE(SameBits(next, LogisticMap::Step(r, x))) << "r = " << r << ", x = " << x;
            const double nextD = twice(r, xd);
            // r is widened so that Step gets two doubles, the same pair that the double Evaluator
            // works on.
            ASSERT_TRUE(SameBits(nextD, LogisticMap::Step(static_cast<double>(r), xd)))
                << "r = " << r << ", x = " << xd;
            x = next;
            xd = nextD;
        }
    }
    // 1000 columns of the sweep's rates, 2000 steps in lanes.
    constexpr int kVectors = 250;
    std::vector<Floats> r(kVectors);
    std::vector<Floats> x(kVectors);
    std::vector<Floats> builtIn(kVectors);
    for (int v = 0; v < kVectors; ++v) {
        for (int lane = 0; lane < kFloatLanes; ++lane) {
            // The column number v * kFloatLanes + lane sets the rate: column 250 gets 4*250/1000 =
            // 1. Numbering the columns across the lanes gives each its own rate, so lanes that
            // were mixed up would show.
            r[v][lane] = 4.0F * static_cast<float>(v * kFloatLanes + lane) / 1000.0F;
            x[v][lane] = 0.5F;
        }
        builtIn[v] = x[v];
    }
    // The second argument is the number of vectors, here the same as the count handed to Run.
    formula::Evaluator<Floats> lanes(program, kVectors);
    for (int step = 0; step < 2000; ++step) {
        // Input and output are the same array, so this also requires that Run can write its
        // results over the x it reads. builtIn is stepped separately and never sees these results.
        lanes.Run(r.data(), x.data(), x.data(), kVectors);
        for (int v = 0; v < kVectors; ++v) {
            builtIn[v] = LogisticMap::Step(r[v], builtIn[v]);
        }
    }
    // Only the state after the last step is compared. The loops above already compare step by step
    // for single values.
    for (int v = 0; v < kVectors; ++v) {
        for (int lane = 0; lane < kFloatLanes; ++lane) {
            ASSERT_TRUE(SameBits(x[v][lane], builtIn[v][lane])) << "column " << v * kFloatLanes + lane;
        }
    }
}

// Lanes give what one value at a time gives, bit for bit, for every formula
// and for values inside and outside the maps' boxes, NaN and ∞ among them.
template <typename V, typename F>
void ExpectLanesAsOneValue(const formula::Program& program, const std::vector<F>& rates,
                           const std::vector<F>& xs, const std::string& text) {
    // V is the vector type, F the type of one lane. The lane count comes from their sizes, so the
    // same code serves Floats and Doubles.
    constexpr int kLanes = sizeof(V) / sizeof(F);
    // The division drops a remainder: values that don't fill a whole vector would go unchecked.
    // Callers should pass a multiple of the lane count, and at least as many xs as rates, since
    // the copy below reads the same number of bytes from both.
    const int vectors = static_cast<int>(rates.size()) / kLanes;
    std::vector<V> r(static_cast<std::size_t>(vectors));
    std::vector<V> x(static_cast<std::size_t>(vectors));
    // Copying the bytes puts value i * kLanes + j into lane j of vector i. It relies on V being
    // nothing but its lanes, without padding.
    std::memcpy(r.data(), rates.data(), sizeof(V) * r.size());
    std::memcpy(x.data(), xs.data(), sizeof(V) * x.size());
    formula::Evaluator<V> lanes(program, vectors);
    std::vector<V> out(static_cast<std::size_t>(vectors));
    lanes.Run(r.data(), x.data(), out.data(), vectors);
    formula::Evaluator<F> one(program);
    for (int i = 0; i < vectors * kLanes; ++i) {
        F lane{};
        // Reads the lane back at the same byte offset at which its input was copied in, so index i
        // means the same pair in rates, xs and out.
        std::memcpy(&lane, reinterpret_cast<const char*>(out.data()) + sizeof(F) * i, sizeof lane);
        const F expected = one(rates[static_cast<std::size_t>(i)], xs[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(SameBits(lane, expected)) << text << " at r = " << rates[static_cast<std::size_t>(i)]
                                              << ", x = " << xs[static_cast<std::size_t>(i)];
    }
}

TEST(Formula, LanesAreOneValueAtATimeBitForBit) {
    std::vector<double> rates;
    std::vector<double> xs;
    std::mt19937_64 random(52);
    std::uniform_real_distribution<double> wide(-5.0, 5.0);
    // Every value is paired with every other and with itself, 100 pairs in all. This reaches
    // combinations that random numbers would hardly hit, such as 0 with -0, ∞ with NaN, or a
    // negative base with exponent 0.5.
    const double special[] = {0.0, -0.0, 1.0, -1.0, 0.5, kInf, -kInf, kNaN, 1e300, -1e-300};
    for (const double r : special) {
        for (const double x : special) {
            rates.push_back(r);
            xs.push_back(x);
        }
    }
    // 300 random pairs fill up to 400, which 2, 4, 8 and 16 lanes divide without a remainder.
    while (rates.size() < 400) {
        rates.push_back(wide(random));
        xs.push_back(wide(random));
    }
    // The float run gets the same pairs rounded to float. Its results are compared with a float
    // Evaluator, not with the double run.
    const std::vector<float> floatRates(rates.begin(), rates.end());
    const std::vector<float> floatXs(xs.begin(), xs.end());
    std::vector<std::string> texts;
    std::transform(GoodFormulas().begin(), GoodFormulas().end(), std::back_inserter(texts),
                   [](const Good& good) { return good.text; });
    // These put undefined values in the middle of a computation. For x < 0, log(x) makes the first
    // argument of max NaN, and x/0 is ±∞, or NaN at x = 0. The lanes have to pick the same operand
    // there as the evaluation of one value.
    texts.insert(texts.end(),
                 {"x^r", "(-x)^r", "min(x/0, r)", "max(log(x), -x)", "1/x", "sqrt(x - r)", "x^0.5"});
    for (const std::string& text : texts) {
        const formula::Program program = Compile(text);
        ExpectLanesAsOneValue<Floats>(program, floatRates, floatXs, text);
        ExpectLanesAsOneValue<Doubles>(program, rates, xs, text);
    }
}

// Values that leave every box: NaN and ∞ come out as such, never trapped,
// never turned into a number.
TEST(Formula, UndefinedValuesPropagate) {
    struct Case {
        std::string text;
        double x;
        double expected;
    };
    // "x - x" and "0*x" at ∞ must be NaN, so neither may be simplified to 0. min and max must give
    // NaN whichever argument it is in; a bare comparison such as x <= 1 ? x : 1 would return 1 for
    // a NaN x. For sin at 1e300 the expected value is NaN, although the sine of that number
    // exists.
    const Case cases[] = {
        {"log(x)", -1.0, kNaN},    {"log(x)", 0.0, -kInf},       {"1/x", 0.0, kInf},
        {"sqrt(x)", -1.0, kNaN},   {"x^0.5", -4.0, kNaN},        {"sin(x)", 1e300, kNaN},
        {"exp(x)", 1000.0, kInf},  {"x - x", kInf, kNaN},        {"min(x, 1)", kNaN, kNaN},
        {"max(1, x)", kNaN, kNaN}, {"floor(x)", -kInf, -kInf},   {"abs(x)", -kInf, kInf},
        {"0*x", kInf, kNaN},       {"x*1e300*1e300", 1.0, kInf},
    };
    for (const Case& c : cases) {
        const formula::Program program = Compile(c.text);
        const double value = formula::Evaluate(program, 1.0, c.x);
        // The float path has to reach the same NaN or ∞, though it may get there earlier: 1e300 is
        // beyond the range of float.
        const float single = formula::Evaluate(program, 1.0F, static_cast<float>(c.x));
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(value)) << c.text << " at " << c.x;
            EXPECT_TRUE(std::isnan(single)) << c.text << " at " << c.x;
        } else {
            EXPECT_EQ(value, c.expected) << c.text << " at " << c.x;
            EXPECT_EQ(static_cast<double>(single), c.expected) << c.text << " at " << c.x;
        }
        // Taking derivatives must not change the value itself, even where it is NaN or ∞.
        const formula::Derivatives d = formula::Differentiator(program).At(1.0, c.x);
        EXPECT_TRUE(SameBits(d.f, value)) << c.text;
    }
}

// A preset, and its derivatives in closed form.
struct Closed {
    std::string text;
    // Returns the members in the order f, ∂f/∂x, ∂f/∂r, ∂²f/∂x², ∂²f/∂x∂r. The braces below fill
    // them by position, so a new entry has to keep that order.
    std::function<formula::Derivatives(double, double)> exact;
    // The box from which the test draws x and r.
    double xFrom;
    double xTo;
    double rFrom;
    double rTo;
};

TEST(Formula, DerivativesOfThePresetsAreTheirClosedForms) {
    const Closed presets[] = {
        {"r*x - x^3",
         [](double r, double x) {
             return formula::Derivatives{r * x - x * x * x, r - 3 * x * x, x, -6 * x, 1};
         },
         -2.0, 2.0, 0.0, 3.0},
        {"r*cos(x)",
         [](double r, double x) {
             return formula::Derivatives{r * std::cos(x), -r * std::sin(x), std::cos(x), -r * std::cos(x),
                                         -std::sin(x)};
         },
         -3.0, 3.0, 0.0, 3.0},
        {"x*exp(r*(1-x))",
         [](double r, double x) {
             // With g = exp(r*(1-x)), ∂g/∂x is -r*g and ∂g/∂r is (1-x)*g; the product rule gives
             // the rest. For example, ∂f/∂x = g - x*r*g = g*(1 - r*x).
             const double g = std::exp(r * (1 - x));
             return formula::Derivatives{x * g, g * (1 - r * x), x * (1 - x) * g, g * r * (r * x - 2),
                                         g * (1 - x) * (1 - r * x) - x * g};
         },
         0.0, 6.0, 0.0, 4.0},
        {"r - x^2",
         [](double r, double x) {
             return formula::Derivatives{r - x * x, -2 * x, 1, -2, 0};
         },
         -2.0, 2.0, 0.0, 2.0},
        {"r/4*(1-abs(2*x-1)^4)",
         [](double r, double x) {
             // The fourth power is even, so the abs drops out, and the inner derivative of 2x-1
             // brings a factor 2 each time: r/4 * (-4d³) * 2 = -2r*d³, then -2r * 3d² * 2 =
             // -12r*d².
             const double d = 2 * x - 1;
             return formula::Derivatives{r / 4 * (1 - d * d * d * d), -2 * r * d * d * d,
                                         (1 - d * d * d * d) / 4, -12 * r * d * d, -2 * d * d * d};
         },
         0.0, 1.0, 0.0, 4.0},
        {"r*x*(1-x)",
         [](double r, double x) {
             return formula::Derivatives{r * x * (1 - x), r * (1 - 2 * x), x * (1 - x), -2 * r, 1 - 2 * x};
         },
         0.0, 1.0, 0.0, 4.0},
    };
    std::mt19937_64 random(4669);
    for (const Closed& preset : presets) {
        formula::Differentiator differentiator(Compile(preset.text));
        std::uniform_real_distribution<double> xs(preset.xFrom, preset.xTo);
        std::uniform_real_distribution<double> rs(preset.rFrom, preset.rTo);
        for (int i = 0; i < 2000; ++i) {
            const double r = rs(random);
            const double x = xs(random);
            const formula::Derivatives got = differentiator.At(r, x);
            const formula::Derivatives want = preset.exact(r, x);
            // Not by bits, since the closed forms round in another order. The bound is absolute
            // near 0 and relative for large values: 1e-12 at b = 0, 1e-10 at b = 99. A NaN on
            // either side fails, because the comparison is then false.
            const auto near = [](double a, double b) {
                return std::fabs(a - b) <= 1e-12 * (1.0 + std::fabs(b));
            };
            EXPECT_TRUE(near(got.f, want.f)) << preset.text << " f at " << r << ", " << x;
            EXPECT_TRUE(near(got.fx, want.fx)) << preset.text << " fx at " << r << ", " << x;
            EXPECT_TRUE(near(got.fr, want.fr)) << preset.text << " fr at " << r << ", " << x;
            EXPECT_TRUE(near(got.fxx, want.fxx)) << preset.text << " fxx at " << r << ", " << x;
            EXPECT_TRUE(near(got.fxr, want.fxr)) << preset.text << " fxr at " << r << ", " << x;
        }
    }
}

// Formulas without a preset, against central differences of the program's
// own values (and of its first derivatives, for the second ones).
TEST(Formula, DerivativesAgreeWithDifferences) {
    const std::string texts[] = {"sqrt(x + r) / (1 + x^2)", "x^r", "log(r x) sin(x)", "r^x * cos(r - x)",
                                 "max(x, 0.5) * exp(-x) + min(r, x)^2"};
    std::mt19937_64 random(7);
    // From 0.6 on, x stays clear of 0.5, where max(x, 0.5) has its kink, even after a step of h. x
    // and r are positive, so the logarithm, the root and the powers are defined.
    std::uniform_real_distribution<double> xs(0.6, 2.0);
    std::uniform_real_distribution<double> rs(0.5, 3.0);
    for (const std::string& text : texts) {
        const formula::Program program = Compile(text);
        formula::Differentiator differentiator(program);
        formula::Evaluator<double> f(program);
        for (int i = 0; i < 200; ++i) {
            const double r = rs(random);
            const double x = xs(random);
            // A central difference is off by about h² = 1e-12 from the step, and by about 1e-16 /
            // 1e-6 = 1e-10 from rounding. For values of ordinary size both stay well below the
            // tolerance of 1e-6; a much smaller h would let the rounding grow.
            constexpr double h = 1e-6;
            const formula::Derivatives d = differentiator.At(r, x);
            // The four neighbours are used only for their fx. Its difference in x gives fxx and
            // its difference in r gives fxr, so the second derivatives are measured against first
            // ones that are themselves checked here against plain values.
            const formula::Derivatives right = differentiator.At(r, x + h);
            const formula::Derivatives left = differentiator.At(r, x - h);
            const formula::Derivatives up = differentiator.At(r + h, x);
            const formula::Derivatives down = differentiator.At(r - h, x);
            const auto near = [](double a, double b) {
                return std::fabs(a - b) <= 1e-6 * (1.0 + std::fabs(b));
            };
            EXPECT_TRUE(SameBits(d.f, f(r, x))) << text;
            EXPECT_TRUE(near(d.fx, (f(r, x + h) - f(r, x - h)) / (2 * h)))
                << text << " fx at " << r << ", " << x;
            EXPECT_TRUE(near(d.fr, (f(r + h, x) - f(r - h, x)) / (2 * h)))
                << text << " fr at " << r << ", " << x;
            EXPECT_TRUE(near(d.fxx, (right.fx - left.fx) / (2 * h))) << text << " fxx at " << r << ", " << x;
            EXPECT_TRUE(near(d.fxr, (up.fx - down.fx) / (2 * h))) << text << " fxr at " << r << ", " << x;
        }
    }
}

// The slopes that λ takes are the Differentiator's ∂f/∂x bit for bit, one
// pair a run or all in one, where it is defined and where it is not: each
// operation, a constant and a varying power (whose exponent's derivatives in
// r the slopes keep, and no others), and values that leave the functions'
// domains.
TEST(Formula, SlopesAreTheDifferentiatorsBitForBit) {
    const std::string texts[] = {"r*x*(1-x)", "r*cos(x) - sin(x)/x", "x*exp(r*(1-x))", "abs(2x-1)^4",
                                 "x^r + r^x", "log(x) * sqrt(r - x)", "min(x, r/4) - max(x, 1 - x)",
                                 "floor(4x) / (x - 0.5)", "-x^2 + r",
                                 // exponents whose derivatives in r come through
                                 // other temporaries, or cancel to 0
                                 "(x + r)^(x*r - r) - x^(r^2)", "sin(x)^(r - r) + x^(0*r)",
                                 "max(x, r/8)^min(r, 2) / (1 + x^(x + r/x))"};
    // Each pair is r, then x. At {2.0, 0.5} several special places meet: 2x-1 is 0 under the abs,
    // x equals 1-x in max, 4x = 2 is where floor jumps, and x-0.5 divides by 0. At x = 0, sin(x)/x
    // is 0/0; at x = -0.7, log(x) is undefined.
    const double points[][2] = {{3.7, 0.3},  {2.0, 0.5}, {3.99, 1e-300}, {1.0, 0.0},  {4.0, 0.25},
                                {0.5, -0.7}, {3.0, 2.5}, {3.5, kNaN},    {kInf, 0.4}, {2.5, 0.999}};
    constexpr int kPoints = static_cast<int>(std::size(points));
    for (const std::string& text : texts) {
        const formula::Program program = Compile(text);
        formula::Differentiator differentiator(program);
        // Made for 3 but run with 1 below, so a run shorter than the size given here has to work.
        // The same object takes all points in turn, and values left from an earlier one, NaN among
        // them, must not leak into the next.
        formula::Slopes slopes(program, 3);
        std::vector<double> rates;
        std::vector<double> xs;
        for (const auto& [r, x] : points) {
            rates.push_back(r);
            xs.push_back(x);
        }
        std::vector<double> together(kPoints);
        formula::Slopes wide(program, kPoints);
        // The undefined points sit beside ordinary ones in this single run and must not disturb
        // them.
        wide.Run(rates.data(), xs.data(), together.data(), kPoints);
        for (int i = 0; i < kPoints; ++i) {
            const double expected = differentiator.At(rates[i], xs[i]).fx;
            double alone = 0.0;
            slopes.Run(&rates[i], &xs[i], &alone, 1);
            EXPECT_TRUE(SameBits(alone, expected)) << text << " at " << rates[i] << ", " << xs[i];
            EXPECT_TRUE(SameBits(together[i], expected)) << text << " at " << rates[i] << ", " << xs[i];
        }
    }
}

}  // namespace
