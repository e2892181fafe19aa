#include "formula/elementary.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "maps/lanes.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// ln 2 in two parts: the first has 32 significant bits, so that k·kLn2High
// is exact for every |k| < 2^21.
constexpr double kLn2High = 0.6931471803691238;
constexpr double kLn2Low = 1.9082149292705877e-10;
constexpr double kInvLn2 = 1.4426950408889634;
// π/2 in three parts, the first two of 33 bits: k times either is exact for
// |k| ≤ 2^19.
constexpr double kHalfPi1 = 1.5707963267341256;
constexpr double kHalfPi2 = 6.077100506303966e-11;
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kSqrt2 = 1.4142135623730951;

// exp overflows above this and is 0 below the other.
constexpr double kExpHigh = 709.782712893384;
constexpr double kExpLow = -745.1332191019412;

std::uint64_t RawBits(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits) {
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// 2^k for −1022 ≤ k ≤ 1023.
double PowerOfTwo(int k) { return FromBits(static_cast<std::uint64_t>(k + 1023) << 52); }

// y·2^k, rounded once: in two steps where 2^k alone would leave the normal
// doubles.
double Scale(double y, int k) {
    if (k > 1000) {
        return (y * PowerOfTwo(1000)) * PowerOfTwo(k - 1000);
    }
    if (k < -1000) {
        return (y * PowerOfTwo(-1000)) * PowerOfTwo(k + 1000);
    }
    return y * PowerOfTwo(k);
}

// a + b = sum + error exactly (Knuth's two-sum), for one value or lanes.
template <typename D>
struct PairOf {
    D high;
    D low;
};
using Pair = PairOf<double>;

template <typename D>
PairOf<D> TwoSum(D a, D b) {
    const D sum = a + b;
    const D bVirtual = sum - a;
    const D aVirtual = sum - bVirtual;
    return {sum, (a - aVirtual) + (b - bVirtual)};
}

// The bits of one double or of each lane, and lane masks from them.
template <typename D>
using BitsFor = std::conditional_t<std::is_same_v<D, double>, std::uint64_t, Bits>;

template <typename D>
BitsFor<D> MaskWhere(BitsFor<D> bits) {
    if constexpr (std::is_same_v<D, double>) {
        return bits != 0 ? ~std::uint64_t{0} : 0;
    } else {
        return BitsOf<Bits>(bits != 0);
    }
}

template <typename D>
BitsFor<D> LessOrEqual(D a, D b) {
    if constexpr (std::is_same_v<D, double>) {
        return a <= b ? ~std::uint64_t{0} : 0;
    } else {
        return BitsOf<Bits>(a <= b);
    }
}

template <typename D>
D Splat(double value) {
    if constexpr (std::is_same_v<D, double>) {
        return value;
    } else {
        return D{value, value};
    }
}

template <typename D>
D Choose(BitsFor<D> mask, D a, D b) {
    return BitsOf<D>((mask & BitsOf<BitsFor<D>>(a)) | (~mask & BitsOf<BitsFor<D>>(b)));
}

// c₀·zⁿ⁻¹ + … + cₙ₋₁ by Horner's rule, highest coefficient first: one
// multiply and one add a coefficient, in that order, for one value or lanes.
template <typename D, std::size_t N>
D Horner(D z, const double (&c)[N]) {
    D q = z * c[0] + c[1];
    for (std::size_t i = 2; i < N; ++i) {
        q = q * z + c[i];
    }
    return q;
}

// a·b = product + error exactly (Dekker's product, with Veltkamp's split;
// no fused multiply-add).
Pair TwoProduct(double a, double b) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double ca = kSplitter * a;
    const double aHigh = ca - (ca - a);
    const double aLow = a - aHigh;
    const double cb = kSplitter * b;
    const double bHigh = cb - (cb - b);
    const double bLow = b - bHigh;
    const double product = a * b;
    const double error = (((aHigh * bHigh - product) + aHigh * bLow) + aLow * bHigh) + aLow * bLow;
    return {product, error};
}

// e^(high + low) for |low| ≤ ulp(high) or so, and kExpLow ≤ high ≤ kExpHigh
// roughly: high = k·ln 2 + t, |t| ≤ ½ln 2, and e^t by Taylor's polynomial
// to t¹³ (the next term is below 4e-18 there).
double ExpOfSum(double high, double low) {
    const double k = std::floor(high * kInvLn2 + 0.5);
    const double t = (high - k * kLn2High) + (low - k * kLn2Low);
    const double q =
        Horner(t, {1.6059043836821613e-10, 2.08767569878681e-09, 2.505210838544172e-08, 2.755731922398589e-07,
                   2.7557319223985893e-06, 2.48015873015873e-05, 0.0001984126984126984, 0.001388888888888889,
                   0.008333333333333333, 0.041666666666666664, 0.16666666666666666, 0.5});
    const double p = t + (t * t) * q;
    return Scale(1.0 + p, static_cast<int>(k));
}

// x = 2^exponent·m with √½ ≤ m < √2, for finite x > 0.
struct Reduced {
    int exponent;
    double m;
};

Reduced ReduceForLog(double x) {
    int exponent = 0;
    if (x < 2.2250738585072014e-308) {
        x *= 18014398509481984.0;  // 2^54: subnormals made normal
        exponent = -54;
    }
    const std::uint64_t bits = RawBits(x);
    exponent += static_cast<int>(bits >> 52) - 1023;
    double m = FromBits((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52));
    if (m > kSqrt2) {
        m *= 0.5;
        ++exponent;
    }
    return {exponent, m};
}

// 2/3·z + 2/5·z² + … + 2/25·z¹²: with s = f / (2 + f), log(1 + f) = 2s +
// s·LogSeries(s²), and |s| ≤ 0.172 makes the next term below 1e-21.
double LogSeries(double z) {
    return z * Horner(z, {0.08, 0.08695652173913043, 0.09523809523809523, 0.10526315789473684,
                          0.11764705882352941, 0.13333333333333333, 0.15384615384615385, 0.18181818181818182,
                          0.2222222222222222, 0.2857142857142857, 0.4, 0.6666666666666666});
}

// log x as high + low, within about 2^-100 of it relative, for finite x > 0:
// pow's logarithm, whose error e^(y·log x) would multiply by |y·log x|.
Pair LogAsPair(double x) {
    const Reduced reduced = ReduceForLog(x);
    const double f = reduced.m - 1.0;  // exact
    const Pair denominator = TwoSum(2.0, f);
    const double sHigh = f / denominator.high;
    const Pair back = TwoProduct(sHigh, denominator.high);
    const double sLow = (((f - back.high) - back.low) - sHigh * denominator.low) / denominator.high;
    // (s², with the first order of sLow: the series moves by 2s²·sLow)
    const double tail = 2.0 * sLow + sHigh * LogSeries(sHigh * (sHigh + 2.0 * sLow));
    const double e = reduced.exponent;
    const Pair sum = TwoSum(e * kLn2High, 2.0 * sHigh);
    const double low = (sum.low + tail) + e * kLn2Low;
    const double high = sum.high + low;
    return {high, (sum.high - high) + low};
}

// sin(t + tLow) and cos(t + tLow) for |t| ≤ π/4 and tiny tLow: Taylor's
// polynomials to t¹⁷ and t¹⁸ (the next terms are below 2e-19 there), for one
// value or lanes.
template <typename D>
D SinKernel(D t, D tLow) {
    const D z = t * t;
    const D q = Horner(
        z, {2.8114572543455206e-15, -7.647163731819816e-13, 1.6059043836821613e-10, -2.505210838544172e-08,
            2.7557319223985893e-06, -0.0001984126984126984, 0.008333333333333333, -0.16666666666666666});
    return t + ((t * z) * q + tLow);
}

template <typename D>
D CosKernel(D t, D tLow) {
    const D z = t * t;
    const D q = Horner(
        z, {-1.5619206968586225e-16, 4.779477332387385e-14, -1.1470745597729725e-11, 2.08767569878681e-09,
            -2.755731922398589e-07, 2.48015873015873e-05, -0.001388888888888889, 0.041666666666666664});
    // 1 − z/2 rounded, and what the rounding dropped, added back with the rest.
    const D half = 0.5 * z;
    const D w = 1.0 - half;
    return w + (((1.0 - w) - half) + ((z * z) * q - t * tLow));
}

// x = k·π/2 + t + tLow, |t| ≤ π/4 about, k rounded to nearest by adding
// 1.5·2^52 (its low bits are then k's), and both polynomials at t: what sin
// and cos each pick from, for one value or lanes.
template <typename D>
struct Reduction {
    BitsFor<D> k;
    D sine;
    D cosine;
};

template <typename D>
Reduction<D> ReduceByHalfPi(D x) {
    constexpr double kRound = 6755399441055744.0;  // 1.5·2^52
    const D shifted = x * kTwoOverPi + kRound;
    const D k = shifted - kRound;
    const D high = x - k * kHalfPi1;  // exact: k·kHalfPi1 is near x
    const PairOf<D> first = TwoSum(high, -(k * kHalfPi2));
    const D low = first.low - k * kHalfPi3;
    const D t = first.high + low;
    const D tLow = (first.high - t) + low;
    return {BitsOf<BitsFor<D>>(shifted), SinKernel(t, tLow), CosKernel(t, tLow)};
}

// sin x (quarter = 0) or cos x = sin(x + π/2) (quarter = 1) from x's
// reduction, with no branch, so that lanes compute exactly as one value
// does: the quadrant's polynomial picked and its sign set.
template <typename D>
D SinOrCosOf(D x, const Reduction<D>& reduced, std::uint64_t quarter) {
    const BitsFor<D> quadrant = (reduced.k + quarter) & 3U;
    const D picked = Choose<D>(MaskWhere<D>(quadrant & 1U), reduced.cosine, reduced.sine);
    const D value = BitsOf<D>(BitsOf<BitsFor<D>>(picked) ^ ((quadrant & 2U) << 62U));
    // Below 2^-27, sin x is x and cos x is 1 (x³/6 and x²/2 are below half an
    // ulp), and −0 keeps its sign.
    const BitsFor<D> magnitude = BitsOf<BitsFor<D>>(x) & 0x7fffffffffffffffU;
    const D absolute = BitsOf<D>(magnitude);
    const D tiny = quarter == 0 ? x : Splat<D>(1.0);
    return Choose<D>(LessOrEqual<D>(absolute, Splat<D>(7.450580596923828e-09)), tiny,
                     Choose<D>(LessOrEqual<D>(absolute, Splat<D>(elementary::kTrigonometricLimit)), value,
                               Splat<D>(kNaN)));
}

template <typename D>
D SinOrCos(D x, std::uint64_t quarter) {
    return SinOrCosOf(x, ReduceByHalfPi(x), quarter);
}

// Whether y, finite, is an integer, and an odd one.
bool IsInteger(double y) { return std::floor(y) == y; }
bool IsOdd(double y) {
    return IsInteger(y) && std::fabs(y) < 9007199254740992.0 && std::floor(y * 0.5) * 2.0 != y;
}

}  // namespace

namespace elementary {

double Exp(double x) {
    if (std::isnan(x)) {
        return x;
    }
    if (x > kExpHigh) {
        return kInfinity;
    }
    if (x < kExpLow) {
        return 0.0;
    }
    return ExpOfSum(x, 0.0);
}

double Log(double x) {
    if (std::isnan(x) || x == kInfinity) {
        return x;
    }
    if (x < 0.0) {
        return kNaN;
    }
    if (x == 0.0) {
        return -kInfinity;
    }
    const Reduced reduced = ReduceForLog(x);
    const double f = reduced.m - 1.0;  // exact
    const double s = f / (2.0 + f);
    const double halfSquare = 0.5 * f * f;
    const double series = LogSeries(s * s);
    const double e = reduced.exponent;
    // e·ln 2 + f − f²/2 + s·(f²/2 + series), the small parts first.
    return e * kLn2High - ((halfSquare - (s * (halfSquare + series) + e * kLn2Low)) - f);
}

double Sin(double x) { return SinOrCos(x, 0); }
double Cos(double x) { return SinOrCos(x, 1); }

double Pow(double x, double y) {
    if (y == 0.0 || x == 1.0) {
        return 1.0;
    }
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    const double ax = std::fabs(x);
    if (std::isinf(y)) {
        if (ax == 1.0) {
            return 1.0;
        }
        return (ax > 1.0) == (y > 0.0) ? kInfinity : 0.0;
    }
    const bool odd = IsOdd(y);
    if (x == 0.0) {
        if (y > 0.0) {
            return odd ? x : 0.0;
        }
        return odd ? std::copysign(kInfinity, x) : kInfinity;
    }
    if (std::isinf(x)) {
        const double magnitude = y > 0.0 ? kInfinity : 0.0;
        return x < 0.0 && odd ? -magnitude : magnitude;
    }
    if (x < 0.0 && !IsInteger(y)) {
        return kNaN;
    }
    const double sign = x < 0.0 && odd ? -1.0 : 1.0;
    // x·x and 1 / x, correctly rounded, for the commonest powers.
    if (y == 1.0) {
        return x;
    }
    if (y == 2.0) {
        return x * x;
    }
    if (y == -1.0) {
        return 1.0 / x;
    }
    const Pair logarithm = LogAsPair(ax);
    const double high = y * logarithm.high;
    if (high > kExpHigh + 1.0) {
        return sign * kInfinity;
    }
    if (high < kExpLow - 1.0) {
        return sign * 0.0;
    }
    const Pair product = TwoProduct(y, logarithm.high);
    const double low = product.low + y * logarithm.low;
    const double sum = product.high + low;
    if (sum > kExpHigh) {
        return sign * kInfinity;
    }
    if (sum < kExpLow) {
        return sign * 0.0;
    }
    return sign * ExpOfSum(product.high, low);
}

float Exp(float x) { return static_cast<float>(Exp(static_cast<double>(x))); }
float Log(float x) { return static_cast<float>(Log(static_cast<double>(x))); }
float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }

Doubles Sin(Doubles x) { return SinOrCos(x, 0); }
Doubles Cos(Doubles x) { return SinOrCos(x, 1); }

SinAndCos<double> SinCos(double x) {
    const Reduction<double> reduced = ReduceByHalfPi(x);
    return {SinOrCosOf(x, reduced, 0), SinOrCosOf(x, reduced, 1)};
}
SinAndCos<Doubles> SinCos(Doubles x) {
    const Reduction<Doubles> reduced = ReduceByHalfPi(x);
    return {SinOrCosOf(x, reduced, 0), SinOrCosOf(x, reduced, 1)};
}

namespace {

// Each half of `x` widened to double, sin or cos taken, and rounded back.
Floats InDouble(Floats x, std::uint64_t quarter) {
    using Pair = float __attribute__((vector_size(8)));
    const auto low = __builtin_convertvector(SinOrCos(Widen<0>(x), quarter), Pair);
    const auto high = __builtin_convertvector(SinOrCos(Widen<1>(x), quarter), Pair);
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
}

}  // namespace

Floats Sin(Floats x) { return InDouble(x, 0); }
Floats Cos(Floats x) { return InDouble(x, 1); }
float Pow(float x, float y) {
    return static_cast<float>(Pow(static_cast<double>(x), static_cast<double>(y)));
}

}  // namespace elementary
