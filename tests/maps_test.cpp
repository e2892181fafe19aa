/*
 * Holds the one-dimensional maps to outside references: the standard library's sine and cosine,
 * the same arithmetic written out by hand, central differences, and the scalar step set against
 * the vector one. Formulas are reached in two ways, through the Map object at run time and through
 * WithMap, which hands a lambda a value whose type carries the static functions. Results that must
 * agree to the last bit are compared with EXPECT_EQ, the others within a stated tolerance. The
 * tests share no mutable state, so they can run in whatever order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "maps/maps.h"
#include "maps/orbit.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The distance from `value` to `exact` in units of the float spacing just
// below |exact| (the finer one where exact is a power of two).
double Ulps(float value, double exact) {
    // `exact` must not round to 0 as a float: the spacing would then be 0 and the quotient NaN or
    // infinite, which is why the sine of 0 is compared by equality instead.
    const auto rounded = static_cast<float>(std::fabs(exact));
    const auto spacing = static_cast<double>(rounded - std::nextafter(rounded, 0.0F));
    return std::fabs(static_cast<double>(value) - exact) / spacing;
}

TEST(Maps, TheSineIsWithinTwoUlpsOfTheExactOneOverTheHump) {
    double worst = 0.0;
    float worstAt = 0.0F;
    // Every float of [2^-60, ½] a few hundred apart, and 1e-30.
    for (float t = std::ldexp(1.0F, -60); t <= 0.5F;) {
        // Only the worst error is kept, so a failure prints one line naming its t rather than one
        // for each bad sample.
        const double ulps = Ulps(map_parts::SinPiHalf(t), std::sin(kPi * static_cast<double>(t)));
        if (ulps > worst) {
            worst = ulps;
            worstAt = t;
        }
        std::uint32_t bits = 0;
        std::memcpy(&bits, &t, sizeof bits);
        // Adding to the bit pattern of a positive float moves it up by that many representable
        // values, so each power of two gets about 2^23 / 257 ≈ 32,640 samples, however small t is.
        // The last step jumps past ½ without landing on it, hence the separate check at 0.5.
        bits += 257;
        std::memcpy(&t, &bits, sizeof t);
    }
    EXPECT_LE(worst, 2.0) << "at t = " << worstAt;
    EXPECT_EQ(map_parts::SinPiHalf(0.5F), 1.0F);
    EXPECT_EQ(map_parts::SinPiHalf(0.0F), 0.0F);
    EXPECT_LE(Ulps(map_parts::SinPiHalf(1e-30F), std::sin(kPi * 1e-30)), 2.0);

    // In double precision, for the slopes and the doublings.
    for (double t = -0.5; t <= 0.5; t += 1.0 / 4096) {
        EXPECT_NEAR(map_parts::SinPi(t), std::sin(kPi * t), 4e-16) << t;
        EXPECT_NEAR(map_parts::SinPiOf(t + 3.0), -std::sin(kPi * t), 4e-16) << t;
        EXPECT_NEAR(map_parts::CosPiOf(t), std::cos(kPi * t), 4e-16) << t;
    }
    // The double step's shortcut on [0, 1] gives SinPiOf's own bits.
    for (double x = 0.0; x <= 1.0; x += 1.0 / 8191) {
        EXPECT_EQ(SineMap::Step(3.7, x), 3.7 * 0.25 * map_parts::SinPiOf(x)) << x;
    }
    EXPECT_EQ(SineMap::Step(3.7, 0.5), 3.7 * 0.25);
    EXPECT_EQ(SineMap::Step(3.7, 1.25), 3.7 * 0.25 * map_parts::SinPiOf(1.25));
}

TEST(Maps, EachLaneStepsAsOneValueDoes) {
    for (const MapKind map : kMapKinds) {
        for (float rate = 0.0F; rate < 4.0F; rate += 0.37F) {
            const Floats x{0.1F, 0.5F, 0.77F, 1e-30F};
            // Adding a scalar to a zero vector puts it in each lane.
            const Floats rates = Floats{} + rate;
            const Floats stepped = WithMap(map, [&](auto kind) { return decltype(kind)::Step(rates, x); });
            const Doubles wide{static_cast<double>(x[2]), static_cast<double>(x[3])};
            const Doubles slopes = WithMap(map, [&](auto kind) {
                return decltype(kind)::Slope(Doubles{} + static_cast<double>(rate), wide);
            });
            for (int lane = 0; lane < kFloatLanes; ++lane) {
                EXPECT_EQ(stepped[lane], Map::Of(map).Step(rate, x[lane])) << MapId(map) << " r = " << rate;
            }
            EXPECT_EQ(slopes[0], Map::Of(map).Slope(rate, x[2])) << MapId(map);
            EXPECT_EQ(slopes[1], Map::Of(map).Slope(rate, x[3])) << MapId(map);
        }
    }
}

TEST(Maps, TheLogisticMapStepsAsTheFramesDo) {
    // The frames' own order of operations: another order rounds otherwise,
    // and every frame would change.
    const auto framesStep = [](float rate, float x) { return (rate * x) * (1.0F - x); };
    for (const float rate : SweepRates()) {
        for (const float x : {0.5F, 0.1F, 0.999F, 1e-20F, 0.3F}) {
            ASSERT_EQ(Map::Of(MapKind::Logistic).Step(rate, x), framesStep(rate, x)) << rate << " " << x;
        }
    }
}

TEST(Maps, EveryHumpIsAQuarterOfRHighAtOneHalfAndZeroAtItsEnds) {
    for (const MapKind map : kMapKinds) {
        for (const float rate : {1.0F, 2.0F, 3.5F, 3.998F}) {
            // Dividing by 4 changes only the exponent, so r/4 is exact and equality can be asked
            // for.
            EXPECT_EQ(Map::Of(map).Step(rate, 0.5F), rate / 4) << MapId(map) << " r = " << rate;
            EXPECT_EQ(Map::Of(map).Step(rate, 0.0F), 0.0F) << MapId(map);
            EXPECT_EQ(Map::Of(map).Step(rate, 1.0F), 0.0F) << MapId(map);
            EXPECT_EQ(Map::Of(map).Step(rate, 0.25F), Map::Of(map).Step(rate, 0.75F))
                << MapId(map) << ": symmetric";
        }
    }
}

TEST(Maps, SmallValuesStayAndGrowByTheSlopeAtZero) {
    const struct {
        MapKind map;
        double slopeOverR;  // (1/4)·g′(0)
    } cases[] = {
        {MapKind::Logistic, 1.0},
        {MapKind::Sine, kPi / 4},
        {MapKind::Quartic, 2.0},
        {MapKind::Tent, 0.5},
    };
    for (const auto& c : cases) {
        for (const float rate : {0.5F, 3.0F}) {
            const float x = 1e-30F;
            const float next = Map::Of(c.map).Step(rate, x);
            // Written as 1 minus something near 1, a hump would round to 0 here, since 1 − 2e-30
            // is 1 in floating point.
            ASSERT_GT(next, 0.0F) << MapId(c.map);
            EXPECT_NEAR(static_cast<double>(next) / static_cast<double>(x), c.slopeOverR * rate,
                        1e-6 * c.slopeOverR * rate)
                << MapId(c.map) << " r = " << rate;
        }
    }
}

TEST(Maps, SlopesAndDerivativesAreTheMapsOwn) {
    // Against central differences of the maps in double.
    for (const MapKind map : {MapKind::Sine, MapKind::Quartic, MapKind::Tent, MapKind::Logistic}) {
        // None of these x lies within h of ½, where the tent has its corner and a central
        // difference would mix both slopes.
        for (const double x : {0.1, 0.3, 0.45, 0.7, 0.9}) {
            const double r = 3.3;
            const MapDerivatives at = WithMap(map, [&](auto kind) { return decltype(kind)::At(r, x); });
            const double h = 1e-6;
            const auto f = [map](double rr, double xx) {
                return WithMap(map, [&](auto kind) { return decltype(kind)::At(rr, xx).f; });
            };
            EXPECT_NEAR(at.f,
                        static_cast<double>(Map::Of(map).Step(static_cast<float>(r), static_cast<float>(x))),
                        1e-6)
                << MapId(map);
            EXPECT_NEAR(at.fx, (f(r, x + h) - f(r, x - h)) / (2 * h), 1e-6) << MapId(map) << " x = " << x;
            EXPECT_NEAR(at.fr, (f(r + h, x) - f(r - h, x)) / (2 * h), 1e-6) << MapId(map);
            // Magnitudes are compared, so the sign of Slope is left open here.
            EXPECT_NEAR(std::fabs(Map::Of(map).Slope(static_cast<float>(r), static_cast<float>(x))),
                        std::fabs(at.fx), 1e-5)
                << MapId(map);
            const auto fx = [map](double rr, double xx) {
                return WithMap(map, [&](auto kind) { return decltype(kind)::At(rr, xx).fx; });
            };
            // Differencing fx once divides rounding error by h; differencing f twice would divide
            // it by h² = 1e-12, leaving errors near the 1e-4 tolerance.
            EXPECT_NEAR(at.fxx, (fx(r, x + h) - fx(r, x - h)) / (2 * h), 1e-4) << MapId(map);
            EXPECT_NEAR(at.fxr, (fx(r + h, x) - fx(r - h, x)) / (2 * h), 1e-5) << MapId(map);
        }
    }
}

TEST(Maps, EachHasANameForTheAddress) {
    for (const MapKind map : kMapKinds) {
        EXPECT_EQ(MapNamed(MapId(map)), map);
    }
    EXPECT_EQ(MapId(MapKind::Sine), "sine");
    // Names match whole and case-sensitively: a capital or a trailing space gives no map.
    for (const char* bad : {"", "Sine", "bogus", "logistic "}) {
        EXPECT_EQ(MapNamed(bad), std::nullopt) << bad;
    }
}

}  // namespace
