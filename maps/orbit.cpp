/*
 * Builds the sweep's table of single-precision rates, finds frames by rate, and steps orbits
 * through a map. The lookups share one table, made on first use, and their binary searches rely on
 * its rates ascending from 0.
 */
#include "maps/orbit.h"

#include <algorithm>
#include <cmath>

float NextRate(float rate) {
    const float s = rate + kRateStep;
    return s > kRateLimit ? 0.0F : s;
}

// Repeated addition accumulates rounding, so frame k's rate need not equal k · 0.002F; take rates
// from this table rather than multiplying.
const std::array<float, kSweepLength>& SweepRates() {
    static const std::array<float, kSweepLength> rates = [] {
        std::array<float, kSweepLength> table{};
        for (std::size_t k = 1; k < table.size(); ++k) {
            table[k] = NextRate(table[k - 1]);
        }
        return table;
    }();
    return rates;
}

float SweepRate(int frame) {
    // The first % keeps a negative frame's sign, so −1 becomes −1 + 2000 = 1999; the second brings
    // sums of 2000 or more back into range.
    const int wrapped = ((frame % kSweepLength) + kSweepLength) % kSweepLength;
    return SweepRates()[static_cast<std::size_t>(wrapped)];
}

int NearestSweepFrame(double rate) {
    const std::array<float, kSweepLength>& rates = SweepRates();
    // The first frame at or above `rate`, then whichever of it and the one
    // before is nearer.
    const auto above =
        static_cast<int>(std::lower_bound(rates.begin(), rates.end(), rate,
                                          [](float r, double v) { return static_cast<double>(r) < v; }) -
                         rates.begin());
    if (above == 0) {
        return 0;
    }
    if (above == kSweepLength) {
        return kSweepLength - 1;
    }
    const auto rateOf = [&rates](int k) { return static_cast<double>(rates[static_cast<std::size_t>(k)]); };
    return rate - rateOf(above - 1) <= rateOf(above) - rate ? above - 1 : above;
}

// A rate equal to a frame's own gives the next frame: 0 gives 1, while a negative rate gives 0.
int FrameAbove(double rate) {
    const std::array<float, kSweepLength>& rates = SweepRates();
    return static_cast<int>(std::upper_bound(rates.begin(), rates.end(), rate,
                                             [](double v, float r) { return v < static_cast<double>(r); }) -
                            rates.begin());
}

template <typename F>
OrbitOf<F> Orbit(const Map& map, F rate, F start) {
    return WithMap(map, [rate, start](const auto& kernel) {
        OrbitOf<F> x{};
        x[0] = start;
        for (std::size_t k = 1; k < x.size(); ++k) {
            x[k] = kernel.Step(rate, x[k - 1]);
        }
        return x;
    });
}
// The template's body is defined here and not in the header, so another number type needs its own
// instantiation.
template OrbitOf<float> Orbit(const Map& map, float rate, float start);
template OrbitOf<double> Orbit(const Map& map, double rate, double start);

float StartValue(int thousandths) { return static_cast<float>(thousandths / 1000.0); }

int TwinStart(int thousandths) { return thousandths == kLastStart ? thousandths - 1 : thousandths + 1; }
