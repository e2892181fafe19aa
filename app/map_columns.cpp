#include "app/map_columns.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "app/lyapunov.h"
#include "app/orbit.h"

namespace {

// Columns stepped together. Each step of a column's orbit waits on the one
// before, two multiplies deep; eight independent columns in flight keep the
// processor busy meanwhile. The lane loops have a constant count, so the
// compiler unrolls them into eight chains held in registers. Their values
// are then plotted a column at a time, from a small buffer.
constexpr int kLanes = 8;
static_assert(kMapWidth % kLanes == 0, "whole blocks of columns");
template <typename T>
using Lanes = std::array<T, kLanes>;

// Each half of the product of λ's factors is renormalised after every
// kRenormaliseEvery values, to a mantissa in [1, 2) and a running sum of
// powers of two. Every factor r · |1 − 2x| lies between 2^-48 (r ≥ 2^-24,
// |1 − 2x| ≥ 2^-24 for a float x ≠ 0.5) and 4, or is 0, so a few of them
// can neither overflow nor leave the normal doubles.
constexpr int kRenormaliseEvery = 8;
static_assert(kMapPlotted % kRenormaliseEvery == 0, "the last value ends a renormalisation");

constexpr int kMantissaBits = 52;
constexpr std::uint64_t kExponentMask = 0x7ff;
constexpr std::int64_t kExponentBias = 1023;
constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << kMantissaBits) - 1;
constexpr std::uint64_t kOne = static_cast<std::uint64_t>(kExponentBias) << kMantissaBits;

// Moves the power of two of `product` into `exponent`, leaving |product| in
// [1, 2). A product of 0 must be caught before: its bits read as a power.
void Renormalise(double& product, std::int64_t& exponent) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &product, sizeof bits);
    exponent += static_cast<std::int64_t>((bits >> kMantissaBits) & kExponentMask) - kExponentBias;
    bits = (bits & kMantissaMask) | kOne;
    std::memcpy(&product, &bits, sizeof bits);
}

}  // namespace

std::array<double, kMapWidth> DrawMapColumns(const MapView& view, const std::array<float, kMapWidth>& rates,
                                             CColor* pixels) {
    // A pixel holds at most every plotted value of its column.
    static const std::array<CColor, kMapPlotted + 1> shades = [] {
        std::array<CColor, kMapPlotted + 1> table{};
        for (std::size_t hits = 0; hits < table.size(); ++hits) {
            table[hits] = MapShade(static_cast<std::uint16_t>(hits));
        }
        return table;
    }();
    static const double kLn2 = std::log(2.0);
    std::array<double, kMapWidth> lyapunov{};

    for (std::size_t first = 0; first < rates.size(); first += kLanes) {
        // The block's orbits, stepped together: LogisticStep, lane by lane.
        Lanes<float> rate{};
        Lanes<float> x{};
        for (std::size_t l = 0; l < kLanes; ++l) {
            rate[l] = rates[first + l];
            x[l] = kInitialOrbitValue;
        }
        const auto step = [&rate, &x] {
            for (std::size_t l = 0; l < kLanes; ++l) {
                x[l] = (rate[l] * x[l]) * (1.0F - x[l]);
            }
        };
        for (int k = 0; k < kMapWarmUp; ++k) {
            step();
        }
        Lanes<std::array<float, kMapPlotted>> values;
        for (std::size_t k = 0; k < kMapPlotted; ++k) {
            step();
            for (std::size_t l = 0; l < kLanes; ++l) {
                values[l][k] = x[l];
            }
        }

        // Then each column alone: its values counted on their rows, and the
        // product of λ's factors, in two halves that do not wait on each other.
        for (std::size_t l = 0; l < kLanes; ++l) {
            const std::array<float, kMapPlotted>& v = values[l];
            std::array<std::uint16_t, kMapHeight> hits{};
            std::array<double, 2> product{1.0, 1.0};
            std::array<std::int64_t, 2> exponent{};
            bool zero = false;
            const auto plot = [&](std::size_t k, double& half) {
                half *= LyapunovFactor(rate[l], v[k]);
                const int row = MapRow(view, v[k]);
                if (row >= 0) {
                    ++hits[static_cast<std::size_t>(row)];
                }
            };
            for (std::size_t k = 0; k < kMapPlotted; k += kRenormaliseEvery) {
                for (std::size_t j = k; j < k + kRenormaliseEvery; j += 2) {
                    plot(j, product[0]);
                    plot(j + 1, product[1]);
                }
                for (std::size_t half = 0; half < 2; ++half) {
                    zero = zero || product[half] == 0.0;
                    Renormalise(product[half], exponent[half]);
                }
            }
            const std::size_t column = first + l;
            for (std::size_t row = 0; row < kMapHeight; ++row) {
                pixels[row * kMapWidth + column] = shades[hits[row]];
            }
            lyapunov[column] = zero ? -std::numeric_limits<double>::infinity()
                                    : (std::log(product[0]) + std::log(product[1]) +
                                       static_cast<double>(exponent[0] + exponent[1]) * kLn2) /
                                          kMapPlotted;
        }
    }
    return lyapunov;
}

std::vector<CColor> DrawMap(const MapView& view) {
    std::array<float, kMapWidth> rates{};
    for (int column = 0; column < kMapWidth; ++column) {
        rates[static_cast<std::size_t>(column)] = MapColumnRate(view, column);
    }
    std::vector<CColor> pixels(static_cast<std::size_t>(kMapWidth) * kMapPictureHeight);
    const std::array<double, kMapWidth> lyapunov = DrawMapColumns(view, rates, pixels.data());
    DrawLyapunovStrip(lyapunov, pixels.data() + static_cast<std::size_t>(kMapWidth) * kMapHeight);
    return pixels;
}
