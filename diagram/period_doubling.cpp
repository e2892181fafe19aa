#include "diagram/period_doubling.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "diagram/orbit_derivatives.h"
#include "maps/maps.h"

namespace {

// Newton's method stops once its step is below this share of the rate, or
// after kMaxIterations steps, whichever comes first.
constexpr double kTolerance = 1e-15;
constexpr int kMaxIterations = 100;
constexpr double kBirthTolerance = 1e-13;
// Where b_n first lies between R_(n−1) and R_n, as a share of the gap; the
// share tends to a constant down the cascade.
constexpr double kBirthShare = 0.8;

// The root of g(r) = f_r^(2^n)(0.5) − 0.5 that Newton's method finds from
// `guess`. The orbit's derivative by r follows it through the steps, by the
// chain rule: x' <- ∂f/∂r + ∂f/∂x·x' (for the logistic map,
// x' <- x·(1 − x) + r·(1 − 2x)·x').
template <typename Map>
double SuperstableRate(int n, double guess) {
    const std::uint64_t steps = std::uint64_t{1} << n;
    double r = guess;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        double x = 0.5;
        double dx = 0.0;
        for (std::uint64_t k = 0; k < steps; ++k) {
            const MapDerivatives at = Map::At(r, x);
            dx = at.fr + at.fx * dx;
            x = at.f;
        }
        const double step = (x - 0.5) / dx;
        r -= step;
        // (Written so that a NaN step stops too.)
        if (!(std::fabs(step) >= kTolerance * r)) {
            break;
        }
    }
    return r;
}

// d_n at rate R_n: f_r^(2^(n−1))(½) − ½, the point of the superstable
// 2^n-cycle half its period from ½, the nearest to it.
template <typename Map>
double CycleDistance(int n, double r) {
    const std::uint64_t steps = std::uint64_t{1} << (n - 1);
    double x = 0.5;
    for (std::uint64_t k = 0; k < steps; ++k) {
        x = Map::Step(r, x);
    }
    return x - 0.5;
}

// b_n: the rate r and cycle point x with f^m(x) = x and (f^m)'(x) = −1,
// m = 2^(n−1), by Newton's method in both from rate `guess`. The point is
// first found alone, by Newton's method on f^m(x) = x from ½, near which the
// cycle passes. NaN if either does not converge.
template <typename Map>
double BirthRate(int n, double guess) {
    const std::uint64_t m = std::uint64_t{1} << (n - 1);
    double r = guess;
    double x = 0.5;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const OrbitDerivatives it = IterateWithDerivatives<Map>(r, x, m);
        const double step = (it.x - x) / (it.dx - 1.0);
        x -= step;
        if (!(std::fabs(step) >= kTolerance)) {
            break;
        }
    }
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const OrbitDerivatives it = IterateWithDerivatives<Map>(r, x, m);
        // [dx − 1, dr; dxx, dxr] · (δx, δr) = −(f^m(x) − x, (f^m)'(x) + 1)
        const double g = it.x - x;
        const double h = it.dx + 1.0;
        const double a = it.dx - 1.0;
        const double det = a * it.dxr - it.dr * it.dxx;
        const double stepX = (g * it.dxr - it.dr * h) / det;
        const double stepR = (a * h - it.dxx * g) / det;
        x -= stepX;
        r -= stepR;
        // Rounding in 2^(n−1) steps keeps the last steps from going below
        // a few ulps; this is a thousand times finer than the table shows.
        if (!(std::fabs(stepR) >= kBirthTolerance * r)) {
            return r;
        }
    }
    return std::nan("");
}

template <typename Map>
PeriodDoubling ComputeCascade() {
    PeriodDoubling cascade;
    if (!Map::kCascade) {
        return cascade;
    }
    const CascadeHints hints = *Map::kCascade;
    cascade.doubles = true;
    cascade.alpha = hints.alpha;
    // One rate past the table's last, so that its last row's view is known.
    constexpr std::size_t kRates = kLastDoubling + 2;
    std::array<double, kRates> r{};
    r[0] = 2.0;  // ½ is the fixed point of f_2 of every map: (2 / 4)·g(½) = ½
    r[1] = SuperstableRate<Map>(1, hints.firstGuess);
    for (std::size_t n = 2; n < r.size(); ++n) {
        r[n] = SuperstableRate<Map>(static_cast<int>(n), r[n - 1] + (r[n - 1] - r[n - 2]) / hints.delta);
    }

    for (std::size_t n = 0; n <= kLastDoubling; ++n) {
        cascade.rates[n] = r[n];
    }
    for (std::size_t n = 1; n < kLastDoubling; ++n) {
        cascade.ratios[n] = (r[n] - r[n - 1]) / (r[n + 1] - r[n]);
    }
    constexpr std::size_t kLast = kLastDoubling;
    cascade.end = r[kLast] + (r[kLast] - r[kLast - 1]) / (cascade.ratios[kLast - 1] - 1.0);
    for (std::size_t n = 1; n <= kLastDoubling; ++n) {
        cascade.births[n] = BirthRate<Map>(static_cast<int>(n), r[n - 1] + kBirthShare * (r[n] - r[n - 1]));
    }
    double distance = CycleDistance<Map>(1, r[1]);
    for (std::size_t n = 1; n <= kLastDoubling; ++n) {
        const double next = CycleDistance<Map>(static_cast<int>(n + 1), r[n + 1]);
        cascade.distances[n] = distance;
        cascade.scalings[n] = distance / next;
        distance = next;
    }
    for (std::size_t n = 1; n <= kLastDoubling; ++n) {
        const double half = 0.5 / std::pow(hints.alpha, static_cast<double>(n - 1));
        const MapView view{r[n - 1], r[n + 1], 0.5 - half, 0.5 + half};
        if (IsValidMapView(view)) {
            cascade.views[n] = view;
        }
    }
    return cascade;
}

}  // namespace

const PeriodDoubling& PeriodDoublingCascade(MapKind map) {
    // Each map's, computed on its first call.
    static std::array<std::optional<PeriodDoubling>, kMapKinds.size()> cascades;
    std::optional<PeriodDoubling>& cascade = cascades[static_cast<std::size_t>(map)];
    if (!cascade) {
        cascade = WithMap(map, [](auto kind) { return ComputeCascade<decltype(kind)>(); });
    }
    return *cascade;
}
