#pragma once

#include "maps/lanes.h"

// The formulas' own sin, cos, exp, log and pow, in double and single
// precision. Each is written here in a fixed order of operations (a range
// reduction, then a polynomial), so that it gives the same bits on every
// target, natively and in WebAssembly, where the C library's functions may
// differ. The double functions are within 1 ulp of the exact values over
// their useful ranges (pow while |y·ln x| ≤ 100; within 3 ulps up to
// overflow), as tests/elementary_test.cpp measures; the float ones are the
// double ones rounded to float, within an ulp too.
//
// Special values follow the C library's: NaN gives NaN, log of a negative
// number is NaN, of 0 is −∞; pow follows C's pow (pow(x, 0) = 1, a negative
// base needs an integer exponent). sin and cos of |x| > 2^19·π/2 (about
// 8.2e5) are NaN: a reduction by π/2 in double precision loses all digits of
// the answer there, and a wrong value must not pass for a right one.
namespace elementary {

[[nodiscard]] double Exp(double x);
[[nodiscard]] double Log(double x);
[[nodiscard]] double Sin(double x);
[[nodiscard]] double Cos(double x);
[[nodiscard]] double Pow(double x, double y);

[[nodiscard]] float Exp(float x);
[[nodiscard]] float Log(float x);
[[nodiscard]] float Sin(float x);
[[nodiscard]] float Cos(float x);
[[nodiscard]] float Pow(float x, float y);

// Lane by lane, the same bits as the one-value functions.
[[nodiscard]] Doubles Sin(Doubles x);
[[nodiscard]] Doubles Cos(Doubles x);
[[nodiscard]] Floats Sin(Floats x);
[[nodiscard]] Floats Cos(Floats x);

// sin x and cos x from one reduction of x: the same bits as Sin and Cos,
// for about the cost of one of them.
template <typename D>
struct SinAndCos {
    D sin;
    D cos;
};
[[nodiscard]] SinAndCos<double> SinCos(double x);
[[nodiscard]] SinAndCos<Doubles> SinCos(Doubles x);

// Above this |x| sin and cos are NaN.
constexpr double kTrigonometricLimit = 524288.0 * 1.5707963267341256;

}  // namespace elementary
