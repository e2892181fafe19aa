#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

#include "maps/lanes.h"

// The one-humped maps the page offers. Each is f(x) = (r / 4) · g(x) with
// g(0) = g(1) = 0 and g(½) = 1, so that r is four times the height of the
// hump and every map sweeps the same rates. Each map's step is written once,
// over one value or a vector of lanes (maps/lanes.h), in single or double
// precision, in a fixed order of operations: the same bits on every target. Each map's
// kBorder is the rate where f′(0) = 1: below it the population dies out (x
// falls to 0), above it 0 repels.

enum class MapKind { Logistic, Sine, Quartic, Tent };
constexpr std::array<MapKind, 4> kMapKinds{MapKind::Logistic, MapKind::Sine, MapKind::Quartic, MapKind::Tent};

// f and its derivatives at (r, x) in double precision: what Newton's method
// on the doublings needs. Each map's f there is its Step in double precision,
// the step of the long run's and the histogram's orbits.
struct MapDerivatives {
    double f = 0.0;
    double fx = 0.0;   // ∂f/∂x
    double fr = 0.0;   // ∂f/∂r
    double fxx = 0.0;  // ∂²f/∂x²
    double fxr = 0.0;  // ∂²f/∂x∂r
};

// What the doublings' search needs to know of a map with a rounded or flat
// top: a first guess for R₁, its δ to guess each next rate, and its α, by
// which the cycle's branches near ½ narrow at each doubling.
struct CascadeHints {
    double firstGuess = 0.0;
    double delta = 0.0;
    double alpha = 0.0;
};

namespace map_parts {

constexpr double kPi = 3.141592653589793;

// One value or each lane: `condition` ? a : b.
[[nodiscard]] inline float Pick(bool condition, float a, float b) { return condition ? a : b; }
[[nodiscard]] inline Floats Pick(Ints condition, Floats a, Floats b) { return Select(condition, a, b); }

// sin(πt) for 0 ≤ t ≤ ½ in single precision, within 2 ulps: Taylor's
// polynomials, of sin(πt) up to t = ¼ (π split in two floats) and of
// cos(πu), u = ½ − t (exact), above it, where the other would cancel.
template <typename F>
[[nodiscard]] F SinPiHalf(F t) {
    constexpr float kPiHigh = 3.14159274F;
    constexpr float kPiLow = -8.74227766e-08F;
    const F t2 = t * t;
    const F sine =
        t * kPiHigh +
        t * ((((0.0821458846F * t2 - 0.599264503F) * t2 + 2.55016398F) * t2 - 5.16771269F) * t2 + kPiLow);
    const F u = 0.5F - t;
    const F u2 = u * u;
    const F cosine =
        1.0F + u2 * ((((-0.0258068908F * u2 + 0.235330626F) * u2 - 1.33526278F) * u2 + 4.05871201F) * u2 -
                     4.93480206F);
    return Pick(t <= 0.25F, sine, cosine);
}

// sin(πt) for |t| ≤ ½ in double precision: Taylor's polynomial to t²¹,
// whose error there is below 2e-18.
template <typename D>
[[nodiscard]] D SinPi(D t) {
    const D t2 = t * t;
    D p = 5.392664662608125e-10 * t2 - 2.2948428997269856e-08;
    p = p * t2 + 7.952054001475508e-07;
    p = p * t2 - 2.1915353447830204e-05;
    p = p * t2 + 0.00046630280576761234;
    p = p * t2 - 0.007370430945714348;
    p = p * t2 + 0.08214588661112819;
    p = p * t2 - 0.5992645293207919;
    p = p * t2 + 2.550164039877345;
    p = p * t2 - 5.167712780049969;
    p = p * t2 + kPi;
    return t * p;
}

// sin(πx) and cos(πx) for any x, in double precision.
[[nodiscard]] double SinPiOf(double x);
[[nodiscard]] double CosPiOf(double x);

}  // namespace map_parts

// x <- r·x·(1 − x), in this order, as the frames have always stepped it in
// single precision.
struct LogisticMap {
    static constexpr std::string_view kId = "logistic";
    static constexpr std::string_view kFormula = "r·x·(1 − x)";
    static constexpr std::optional<CascadeHints> kCascade = CascadeHints{3.2, 4.669, 2.502907875};
    static constexpr double kBorder = 1.0;
    template <typename F>
    [[nodiscard]] static F Step(F rate, F x) {
        return (rate * x) * (1.0F - x);
    }
    // f′(x) = r·(1 − 2x), from r and x widened to double: λ's factor.
    template <typename D>
    [[nodiscard]] static D Slope(D rate, D x) {
        return rate * (1.0 - 2.0 * x);
    }
    [[nodiscard]] static MapDerivatives At(double r, double x) {
        return {Step(r, x), r * (1.0 - 2.0 * x), x * (1.0 - x), -2.0 * r, 1.0 - 2.0 * x};
    }
};

// x <- (r / 4)·sin(πx), as (r / 4)·sin(π·min(x, 1 − x)).
struct SineMap {
    static constexpr std::string_view kId = "sine";
    static constexpr std::string_view kFormula = "(r/4)·sin(πx)";
    static constexpr std::optional<CascadeHints> kCascade = CascadeHints{3.1, 4.669, 2.502907875};
    static constexpr double kBorder = 4.0 / map_parts::kPi;
    // In double precision with the polynomial of degree 21; on [0, 1], where
    // every orbit of r up to 4 stays, SinPiOf(x) is exactly SinPi of the
    // nearer end's distance (SinPi is odd). Lanes of doubles (the zoomed
    // diagram's orbits, from ½) stay there and take SinPi alone: the same bits.
    template <typename F>
    [[nodiscard]] static F Step(F rate, F x) {
        if constexpr (std::is_same_v<F, double>) {
            const double sine =
                x >= 0.0 && x <= 1.0 ? map_parts::SinPi(Lesser(x, 1.0 - x)) : map_parts::SinPiOf(x);
            return (rate * 0.25) * sine;
        } else if constexpr (std::is_same_v<F, Doubles>) {
            return (rate * 0.25) * map_parts::SinPi(Lesser(x, 1.0 - x));
        } else {
            return (rate * 0.25F) * map_parts::SinPiHalf(Lesser(x, 1.0F - x));
        }
    }
    // f′(x) = (r / 4)·π·cos(πx) = (r / 4)·π·sin(π(½ − x)).
    template <typename D>
    [[nodiscard]] static D Slope(D rate, D x) {
        return (rate * (0.25 * map_parts::kPi)) * map_parts::SinPi(0.5 - x);
    }
    [[nodiscard]] static MapDerivatives At(double r, double x);
};

// x <- (r / 4)·(1 − (2x − 1)⁴), as r·x·(1 − x)·(1 + (2x − 1)²), which keeps
// the values near 0.
struct QuarticMap {
    static constexpr std::string_view kId = "quartic";
    static constexpr std::string_view kFormula = "(r/4)·(1 − (2x − 1)⁴)";
    static constexpr std::optional<CascadeHints> kCascade = CascadeHints{3.6, 7.285, 1.6903};
    static constexpr double kBorder = 0.5;
    template <typename F>
    [[nodiscard]] static F Step(F rate, F x) {
        const F d = 2.0F * x - 1.0F;
        return ((rate * x) * (1.0F - x)) * (1.0F + d * d);
    }
    // f′(x) = −2r·(2x − 1)³.
    template <typename D>
    [[nodiscard]] static D Slope(D rate, D x) {
        const D d = 2.0 * x - 1.0;
        return (-2.0 * rate) * (d * d * d);
    }
    [[nodiscard]] static MapDerivatives At(double r, double x);
};

// x <- (r / 4)·(1 − |2x − 1|), as (r / 2)·min(x, 1 − x), which keeps the
// values near 0.
struct TentMap {
    static constexpr std::string_view kId = "tent";
    static constexpr std::string_view kFormula = "(r/4)·(1 − |2x − 1|)";
    // A corner, not a hump: no period doubling at all.
    static constexpr std::optional<CascadeHints> kCascade = std::nullopt;
    static constexpr double kBorder = 2.0;
    template <typename F>
    [[nodiscard]] static F Step(F rate, F x) {
        return (rate * 0.5F) * Lesser(x, 1.0F - x);
    }
    // |f′(x)| = r / 2 on both sides of the corner.
    template <typename D>
    [[nodiscard]] static D Slope(D rate, D /*x*/) {
        return rate * 0.5;
    }
    [[nodiscard]] static MapDerivatives At(double r, double x);
};

// Calls `use` with the map of kind `map` (LogisticMap{} and so on): the one
// place that tells the maps apart.
template <typename Use>
decltype(auto) WithMap(MapKind map, Use&& use) {
    switch (map) {
        case MapKind::Sine:
            return use(SineMap{});
        case MapKind::Quartic:
            return use(QuarticMap{});
        case MapKind::Tent:
            return use(TentMap{});
        case MapKind::Logistic:
            break;
    }
    return use(LogisticMap{});
}

// The map's name in the page's address and files: "logistic", "sine",
// "quartic", "tent"; and the map of such a name, if any.
[[nodiscard]] std::string_view MapId(MapKind map);
[[nodiscard]] std::optional<MapKind> MapNamed(std::string_view id);
