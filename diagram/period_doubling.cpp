#include "diagram/period_doubling.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <utility>
#include "diagram/orbit_derivatives.h"

#include "maps/map.h"

namespace {

// Newton's method stops once its step is below this share of the rate, or
// after kMaxIterations steps, whichever comes first.
constexpr double kTolerance = 1e-15;
constexpr int kMaxIterations = 100;
constexpr double kBirthTolerance = 1e-13;
// Where b_n first lies between R_(n−1) and R_n, as a share of the gap; the
// share tends to a constant down the cascade.
constexpr double kBirthShare = 0.8;

// The top of the hump at rate r: ½ for every built-in map; for a typed one,
// where f′ = 0 by Newton's method from its critical point, with the top's
// drift dc/dr = −f_xr / f_xx (0 where f_xx is, as at a flat top).
struct Top {
    double c = 0.5;
    double dr = 0.0;
};

template <typename Kernel>
Top TopAt(const Kernel& kernel, const Map& map, double r) {
    if (map.Builtin()) {
        return {};
    }
    Top top{map.Critical(), 0.0};
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const MapDerivatives at = kernel.At(r, top.c);
        if (!(at.fxx != 0.0) || !std::isfinite(at.fx / at.fxx)) {
            break;
        }
        const double step = at.fx / at.fxx;
        top.c -= step;
        if (!(std::fabs(step) >= kTolerance * std::fabs(top.c) + 1e-300)) {
            break;
        }
    }
    const MapDerivatives at = kernel.At(r, top.c);
    top.dr = at.fxx != 0.0 && std::isfinite(at.fxr / at.fxx) ? -at.fxr / at.fxx : 0.0;
    return top;
}

// g(r) = f_r^m(c) − c for the top c at r, with its derivative by r: the
// orbit's derivative by r follows it through the steps, by the chain rule,
// x' <- ∂f/∂r + ∂f/∂x·x' from x' = dc/dr (for the logistic map,
// x' <- x·(1 − x) + r·(1 − 2x)·x' from 0).
struct Return {
    double g = 0.0;
    double dr = 0.0;
};

template <typename Kernel>
Return ReturnToTop(const Kernel& kernel, const Map& map, std::uint64_t steps, double r) {
    const Top top = TopAt(kernel, map, r);
    double x = top.c;
    double dx = top.dr;
    for (std::uint64_t k = 0; k < steps; ++k) {
        const MapDerivatives at = kernel.At(r, x);
        dx = at.fr + at.fx * dx;
        x = at.f;
    }
    return {x - top.c, dx - top.dr};
}

// The root of g(r) = f_r^(2^n)(c) − c that Newton's method finds from `guess`.
template <typename Kernel>
double SuperstableRate(const Kernel& kernel, const Map& map, int n, double guess) {
    const std::uint64_t steps = std::uint64_t{1} << n;
    double r = guess;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const Return back = ReturnToTop(kernel, map, steps, r);
        const double step = back.g / back.dr;
        r -= step;
        // (Written so that a NaN step stops too.)
        if (!(std::fabs(step) >= kTolerance * std::fabs(r))) {
            break;
        }
    }
    return r;
}

// The first rate above `from` in the map's r range where f_r^(2^n)(c) − c
// changes sign, on a grid of kScanSteps over the range, refined by
// bisection; NaN if none. Rates where it is 0 or no number are passed over:
// at a rate where f is x itself every point returns.
constexpr int kScanSteps = 20000;
constexpr int kScanBisections = 80;

template <typename Kernel>
double ScanForReturn(const Kernel& kernel, const Map& map, int n, double from) {
    const std::uint64_t steps = std::uint64_t{1} << n;
    const MapRanges& ranges = map.Ranges();
    const double width = (ranges.r2 - ranges.r1) / kScanSteps;
    const auto g = [&](double r) { return ReturnToTop(kernel, map, steps, r).g; };
    double a = std::nan("");
    double ga = 0.0;
    for (int i = 1; i <= kScanSteps; ++i) {
        const double b = from + width * i;
        if (b > ranges.r2) {
            break;
        }
        const double gb = g(b);
        if (!std::isfinite(gb) || gb == 0.0) {
            continue;
        }
        if (a == a && (ga < 0.0) != (gb < 0.0)) {
            const bool rising = ga < 0.0;
            double low = a;
            double high = b;
            for (int k = 0; k < kScanBisections; ++k) {
                const double middle = 0.5 * (low + high);
                ((g(middle) < 0.0) == rising ? low : high) = middle;
            }
            return 0.5 * (low + high);
        }
        a = b;
        ga = gb;
    }
    return std::nan("");
}

// d_n at rate R_n: f_r^(2^(n−1))(c) − c, the point of the superstable
// 2^n-cycle half its period from the top, the nearest to it.
template <typename Kernel>
double CycleDistance(const Kernel& kernel, const Map& map, int n, double r) {
    const std::uint64_t steps = std::uint64_t{1} << (n - 1);
    const double c = TopAt(kernel, map, r).c;
    double x = c;
    for (std::uint64_t k = 0; k < steps; ++k) {
        x = kernel.Step(r, x);
    }
    return x - c;
}

// b_n: the rate r and cycle point x with f^m(x) = x and (f^m)'(x) = −1,
// m = 2^(n−1), by Newton's method in both from rate `guess`. The point is
// first found alone, by Newton's method on f^m(x) = x from the top, near
// which the cycle passes. NaN if either does not converge.
template <typename Kernel>
double BirthRate(const Kernel& kernel, const Map& map, int n, double guess) {
    const std::uint64_t m = std::uint64_t{1} << (n - 1);
    double r = guess;
    double x = TopAt(kernel, map, r).c;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const OrbitDerivatives it = IterateWithDerivatives(kernel, r, x, m);
        const double step = (it.x - x) / (it.dx - 1.0);
        x -= step;
        if (!(std::fabs(step) >= kTolerance)) {
            break;
        }
    }
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const OrbitDerivatives it = IterateWithDerivatives(kernel, r, x, m);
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
        if (!(std::fabs(stepR) >= kBirthTolerance * std::fabs(r))) {
            return r;
        }
    }
    return std::nan("");
}

// R_0 to R_12 and one more: from the map's hints, or for a map without them
// R_0, R_1 and R_2 by scans of its r range (each past the one before, by a
// tenth of the gap before, as δ is above 4 for every smooth top) and each
// next from the last ratio. Empty when a scan finds none.
constexpr std::size_t kRates = kLastDoubling + 2;

template <typename Kernel>
std::optional<std::array<double, kRates>> SuperstableRates(const Kernel& kernel, const Map& map) {
    std::array<double, kRates> r{};
    if (const std::optional<CascadeHints>& hints = map.Cascade()) {
        r[0] = 2.0;  // ½ is the fixed point of f_2 of every built-in map: (2 / 4)·g(½) = ½
        r[1] = SuperstableRate(kernel, map, 1, hints->firstGuess);
        for (std::size_t n = 2; n < r.size(); ++n) {
            r[n] = SuperstableRate(kernel, map, static_cast<int>(n),
                                   r[n - 1] + (r[n - 1] - r[n - 2]) / hints->delta);
        }
        return r;
    }
    // (R_0 may be the range's first rate itself, where the top is already
    // its own fixed point and f is not x: the cosine map's r = 0)
    const MapRanges& ranges = map.Ranges();
    const double aside = map.OrbitStart() + 0.125 * (ranges.x2 - ranges.x1);
    const bool returnsAtFirst =
        ReturnToTop(kernel, map, 1, ranges.r1).g == 0.0 && kernel.Step(ranges.r1, aside) != aside;
    r[0] = returnsAtFirst ? ranges.r1 : ScanForReturn(kernel, map, 0, ranges.r1);
    if (!std::isfinite(r[0])) {
        return std::nullopt;
    }
    r[0] = SuperstableRate(kernel, map, 0, r[0]);
    const double past = (ranges.r2 - ranges.r1) / kScanSteps;
    r[1] = SuperstableRate(kernel, map, 1, ScanForReturn(kernel, map, 1, r[0] + past));
    if (!std::isfinite(r[1])) {
        return std::nullopt;
    }
    r[2] = SuperstableRate(kernel, map, 2, ScanForReturn(kernel, map, 2, r[1] + 0.1 * (r[1] - r[0])));
    if (!std::isfinite(r[2])) {
        return std::nullopt;
    }
    for (std::size_t n = 3; n < r.size(); ++n) {
        const double delta = (r[n - 2] - r[n - 3]) / (r[n - 1] - r[n - 2]);
        r[n] = SuperstableRate(kernel, map, static_cast<int>(n), r[n - 1] + (r[n - 1] - r[n - 2]) / delta);
    }
    return r;
}

template <typename Kernel>
PeriodDoubling ComputeCascade(const Kernel& kernel, const Map& map) {
    PeriodDoubling cascade;
    cascade.refused = map.Hump();
    if (!map.OneHump() || (map.Builtin() && !map.Cascade())) {
        return cascade;
    }
    const std::optional<std::array<double, kRates>> rates = SuperstableRates(kernel, map);
    if (!rates) {
        return cascade;
    }
    const std::array<double, kRates>& r = *rates;
    cascade.doubles = true;

    for (std::size_t n = 0; n <= kLastDoubling; ++n) {
        cascade.rates[n] = r[n];
    }
    for (std::size_t n = 1; n < kLastDoubling; ++n) {
        cascade.ratios[n] = (r[n] - r[n - 1]) / (r[n + 1] - r[n]);
    }
    constexpr std::size_t kLast = kLastDoubling;
    cascade.end = r[kLast] + (r[kLast] - r[kLast - 1]) / (cascade.ratios[kLast - 1] - 1.0);
    for (std::size_t n = 1; n <= kLastDoubling; ++n) {
        cascade.births[n] =
            BirthRate(kernel, map, static_cast<int>(n), r[n - 1] + kBirthShare * (r[n] - r[n - 1]));
    }
    double distance = CycleDistance(kernel, map, 1, r[1]);
    for (std::size_t n = 1; n <= kLastDoubling; ++n) {
        const double next = CycleDistance(kernel, map, static_cast<int>(n + 1), r[n + 1]);
        cascade.distances[n] = distance;
        cascade.scalings[n] = distance / next;
        distance = next;
    }
    // |α| from the hints, or from the last measured ratio.
    cascade.alpha = map.Cascade() ? map.Cascade()->alpha : std::fabs(cascade.scalings[kLastDoubling - 1]);
    const MapRanges& ranges = map.Ranges();
    for (std::size_t n = 1; n <= kLastDoubling; ++n) {
        const double c = TopAt(kernel, map, r[n]).c;
        const double half =
            0.5 * (ranges.x2 - ranges.x1) / std::pow(cascade.alpha, static_cast<double>(n - 1));
        const DiagramView view{r[n - 1], r[n + 1], c - half, c + half};
        if (IsValidDiagramView(map, view)) {
            cascade.views[n] = view;
        }
    }
    return cascade;
}

}  // namespace

const PeriodDoubling& PeriodDoublingCascade(const Map& map) {
    // Each built-in map's, computed on its first call; a typed map's kept
    // while it is the one last asked for.
    static std::array<std::optional<PeriodDoubling>, kMapKinds.size()> cascades;
    static std::optional<std::pair<Map, PeriodDoubling>> typed;
    const auto compute = [&map] {
        return WithMap(map, [&map](const auto& kernel) { return ComputeCascade(kernel, map); });
    };
    if (const std::optional<MapKind> kind = map.Builtin()) {
        std::optional<PeriodDoubling>& cascade = cascades[static_cast<std::size_t>(*kind)];
        if (!cascade) {
            cascade = compute();
        }
        return *cascade;
    }
    if (!typed || typed->first != map) {
        typed.emplace(map, compute());
    }
    return typed->second;
}
