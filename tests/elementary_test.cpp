/*
 * Measures how far the elementary functions Exp, Log, Sin, Cos and Pow stray from the standard
 * library, in units of the last place. The reference is the long double function at the very same
 * argument, so its own rounding hardly counts. Random arguments cover the broad ranges, through a
 * table of cases for the one-argument functions and a loop over a second table for Pow. Separate
 * tests take the places random sampling would miss: the zeros of sine and cosine, infinities, NaN
 * and signed zeros.
 */
#include "formula/elementary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |value − exact| in units of the spacing of doubles (floats) at exact.
double Ulps(double value, long double exact) {
    // The spacing is taken upwards from |exact|, away from zero. At exact = 1 it is 2^-52, so the
    // next double below 1, which is 2^-53 away, counts as half a unit. An exact value that rounds
    // to infinity has no spacing, so callers leave those out.
    const double rounded = std::fabs(static_cast<double>(exact));
    const double spacing = std::nextafter(rounded, kInf) - rounded;
    return static_cast<double>(std::fabs(static_cast<long double>(value) - exact) / spacing);
}
double Ulps(float value, long double exact) {
    const float rounded = std::fabs(static_cast<float>(exact));
    const double spacing =
        static_cast<double>(std::nextafter(rounded, std::numeric_limits<float>::infinity())) -
        static_cast<double>(rounded);
    return static_cast<double>(std::fabs(static_cast<long double>(value) - exact) / spacing);
}

// A function over a range, its measured worst error against the standard
// library's long double function and the bound it must keep.
struct Case {
    std::string name;
    double from;
    double to;
    double (*mine)(double);
    // Null where the range does not fit a float: e^709 would overflow it, and 1e-320 would round
    // to zero.
    float (*mineFloat)(float);
    long double (*exact)(long double);
    double bound;  // ulps, double and float alike
};

// The table holds plain function pointers, and each wrapper settles by its parameter type which
// overload is called.
double ExpD(double x) { return elementary::Exp(x); }
double LogD(double x) { return elementary::Log(x); }
double SinD(double x) { return elementary::Sin(x); }
double CosD(double x) { return elementary::Cos(x); }
float ExpF(float x) { return elementary::Exp(x); }
float LogF(float x) { return elementary::Log(x); }
float SinF(float x) { return elementary::Sin(x); }
float CosF(float x) { return elementary::Cos(x); }
long double ExpL(long double x) { return std::exp(x); }
long double LogL(long double x) { return std::log(x); }
long double SinL(long double x) { return std::sin(x); }
long double CosL(long double x) { return std::cos(x); }

// Sine and cosine stop at 8e5 because they return NaN at 1e6, as the special values test expects.
const Case kCases[] = {
    {"exp near 0", -1.0, 1.0, ExpD, ExpF, ExpL, 1.0},
    {"exp", -80.0, 80.0, ExpD, ExpF, ExpL, 1.0},
    {"exp to the double limits", -740.0, 709.0, ExpD, nullptr, ExpL, 1.0},
    {"log near 1", 0.5, 2.0, LogD, LogF, LogL, 1.0},
    {"log", 1e-30, 1e30, LogD, LogF, LogL, 1.0},
    {"log of tiny numbers", 1e-320, 1e-300, LogD, nullptr, LogL, 1.0},
    {"sin", -10.0, 10.0, SinD, SinF, SinL, 1.0},
    {"sin of large x", -8e5, 8e5, SinD, SinF, SinL, 1.0},
    {"cos", -10.0, 10.0, CosD, CosF, CosL, 1.0},
    {"cos of large x", -8e5, 8e5, CosD, CosF, CosL, 1.0},
};

class ElementaryTest : public testing::TestWithParam<Case> {};

TEST_P(ElementaryTest, StaysWithinItsBoundOfTheStandardLibrary) {
    const Case& c = GetParam();
    // The fixed seed repeats the same arguments on each run, so a reported worst case can be found
    // again.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> uniform(c.from, c.to);
    double worst = 0.0;
    double worstAt = 0.0;
    double worstFloat = 0.0;
    double worstFloatAt = 0.0;
    for (int i = 0; i < 200000; ++i) {
        // Log-spaced for the ranges over many powers of ten.
        double x = uniform(random);
        if (c.from > 0.0) {
            // The uniform draw becomes a fraction of the way between the logarithms of the ends.
            // For 1e-30 to 1e30 a draw halfway gives x = 1, while plain uniform draws would almost
            // never fall below 1e27.
            x = std::exp(std::log(c.from) +
                         (std::log(c.to) - std::log(c.from)) * (x - c.from) / (c.to - c.from));
        }
        const double ulps = Ulps(c.mine(x), c.exact(x));
        if (ulps > worst) {
            worst = ulps;
            worstAt = x;
        }
        if (c.mineFloat != nullptr) {
            const auto xf = static_cast<float>(x);
            // The reference is taken at xf, not x, so that rounding the argument to float is not
            // counted as the function's error.
            const double floatUlps = Ulps(c.mineFloat(xf), c.exact(xf));
            if (floatUlps > worstFloat) {
                worstFloat = floatUlps;
                worstFloatAt = xf;
            }
        }
    }
    std::printf("%-26s double %.3f ulps (at %.17g), float %.3f ulps (at %.9g)\n", c.name.c_str(), worst,
                worstAt, worstFloat, worstFloatAt);
    EXPECT_LE(worst, c.bound) << "at " << worstAt;
    EXPECT_LE(worstFloat, c.bound) << "at " << worstFloatAt;
}

INSTANTIATE_TEST_SUITE_P(Ranges, ElementaryTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "exp near 0" becomes "exp_near_0". Two cases
                             // must not turn into the same name.
                             std::string name;
                             for (const char c : info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

// Near the zeros of sin and cos, where a reduction by π/2 in plain double
// precision would keep few right digits.
TEST(Elementary, SinAndCosNearTheirZerosKeepTheirDigits) {
    double worst = 0.0;
    for (int k = 1; k < 200000; k += 7) {
        // The double nearest to kπ is not kπ itself, so its sine is tiny but not zero. For k = 1
        // it is about 1.2e-16, where one unit is about 2.5e-32, so the reduction must keep π far
        // beyond double precision. The largest k stays near 6.3e5, inside the range the functions
        // accept.
        const auto zeroOfSin = static_cast<double>(static_cast<long double>(k) * 3.14159265358979323846L);
        const auto zeroOfCos =
            static_cast<double>((static_cast<long double>(k) - 0.5L) * 3.14159265358979323846L);
        worst =
            std::max(worst, Ulps(elementary::Sin(zeroOfSin), std::sin(static_cast<long double>(zeroOfSin))));
        worst =
            std::max(worst, Ulps(elementary::Cos(zeroOfCos), std::cos(static_cast<long double>(zeroOfCos))));
    }
    EXPECT_LE(worst, 1.0);
}

struct PowCase {
    std::string name;
    double xFrom;
    double xTo;
    double yFrom;
    double yTo;
    double bound;
};

const PowCase kPowCases[] = {
    {"powers of the maps' values", 0.0, 6.0, -4.0, 8.0, 1.0},
    {"negative bases, whole exponents", -6.0, 6.0, -12.0, 12.0, 1.0},
    {"|y ln x| up to 100", 0.01, 100.0, -20.0, 20.0, 1.0},
    {"up to overflow", 1e-3, 1e3, -100.0, 100.0, 3.0},
};

TEST(Elementary, PowStaysWithinItsBoundOfTheStandardLibrary) {
    for (const PowCase& c : kPowCases) {
        std::mt19937_64 random(777);
        std::uniform_real_distribution<double> xs(c.xFrom, c.xTo);
        std::uniform_real_distribution<double> ys(c.yFrom, c.yTo);
        // A negative base has a real power only for a whole exponent, so y is rounded: -2 with 2.6
        // becomes (-2)^3 = -8.
        const bool whole = c.xFrom < 0.0;
        double worst = 0.0;
        double worstFloat = 0.0;
        for (int i = 0; i < 200000; ++i) {
            const double x = xs(random);
            const double y = whole ? std::round(ys(random)) : ys(random);
            // Whole-exponent cases skip the logarithm, which is NaN for a negative x. In the
            // others an x of 0 gives an infinite product and is left out.
            if (whole || std::fabs(y * std::log(x)) <= 700.0) {
                const long double exact = std::pow(static_cast<long double>(x), static_cast<long double>(y));
                if (exact != 0.0L && std::isfinite(static_cast<double>(exact))) {
                    worst = std::max(worst, Ulps(elementary::Pow(x, y), exact));
                }
                const auto xf = static_cast<float>(x);
                const auto yf = static_cast<float>(y);
                const long double exactFloat =
                    std::pow(static_cast<long double>(xf), static_cast<long double>(yf));
                // Float overflows near e^88.7, long before double does, so it needs its own
                // finiteness check.
                if (exactFloat != 0.0L && std::isfinite(static_cast<float>(exactFloat))) {
                    worstFloat = std::max(worstFloat, Ulps(elementary::Pow(xf, yf), exactFloat));
                }
            }
        }
        std::printf("pow, %-32s double %.3f ulps, float %.3f ulps\n", c.name.c_str(), worst, worstFloat);
        EXPECT_LE(worst, c.bound) << c.name;
        // Float must keep to 1 unit even in the case that allows double 3.
        EXPECT_LE(worstFloat, 1.0) << c.name;
    }
}

// The special values, as the C library gives them.
TEST(Elementary, SpecialValuesAreTheCLibrarys) {
    const double values[] = {0.0, -0.0, 1.0,  -1.0,  2.0,  -2.0,   0.5,  -0.5,
                             3.0, -3.0, kInf, -kInf, kNaN, 1e-310, 1e300};
    for (const double x : values) {
        for (const double y : values) {
            const double mine = elementary::Pow(x, y);
            const double theirs = std::pow(x, y);
            if (std::isnan(theirs)) {
                EXPECT_TRUE(std::isnan(mine)) << "pow(" << x << ", " << y << ")";
            } else if (std::isinf(theirs) || theirs == 0.0) {
                EXPECT_EQ(mine, theirs) << "pow(" << x << ", " << y << ")";
                // EXPECT_EQ takes 0.0 and -0.0 as equal, so the sign is compared on its own:
                // pow(-0.0, 3) must be -0.0.
                EXPECT_EQ(std::signbit(mine), std::signbit(theirs)) << "pow(" << x << ", " << y << ")";
            } else {
                EXPECT_LE(Ulps(mine, std::pow(static_cast<long double>(x), static_cast<long double>(y))), 1.0)
                    << "pow(" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_EQ(elementary::Exp(kInf), kInf);
    EXPECT_EQ(elementary::Exp(-kInf), 0.0);
    EXPECT_EQ(elementary::Exp(1000.0), kInf);
    EXPECT_EQ(elementary::Exp(0.0), 1.0);
    EXPECT_TRUE(std::isnan(elementary::Exp(kNaN)));
    EXPECT_EQ(elementary::Log(0.0), -kInf);
    EXPECT_EQ(elementary::Log(1.0), 0.0);
    EXPECT_EQ(elementary::Log(kInf), kInf);
    EXPECT_TRUE(std::isnan(elementary::Log(-1.0)));
    EXPECT_TRUE(std::isnan(elementary::Log(kNaN)));
    EXPECT_EQ(elementary::Sin(0.0), 0.0);
    EXPECT_TRUE(std::signbit(elementary::Sin(-0.0)));
    EXPECT_EQ(elementary::Cos(0.0), 1.0);
    // Besides infinities and NaN, 1e6 and -1e300 must give NaN too, where std::sin would still
    // return a number.
    for (const double x : {kInf, -kInf, kNaN, 1e6, -1e300}) {
        EXPECT_TRUE(std::isnan(elementary::Sin(x))) << x;
        EXPECT_TRUE(std::isnan(elementary::Cos(x))) << x;
    }
    // e^100 is about 2.7e43, finite as a double but above the largest float, about 3.4e38.
    EXPECT_EQ(elementary::Exp(100.0F), std::numeric_limits<float>::infinity());
    EXPECT_EQ(elementary::Pow(2.0F, 0.5F), static_cast<float>(std::sqrt(2.0)));
}

}  // namespace
