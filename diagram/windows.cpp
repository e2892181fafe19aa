#include "diagram/windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagram/orbit_derivatives.h"
#include "diagram/period_doubling.h"
#include "maps/maps.h"

namespace {

// The rates searched: from 2, where ½ is every map's fixed point, to 4, the
// top of the hump at 1, in kScanSteps equal steps of 3e-5, each far
// narrower than the gap between any two superstable rates of the same
// period up to 7 (the nearest, the quartic's RLLLLR and RLLLLL, lie 2.5e-4
// apart), so that each of them changes the sign of f^p(½) − ½ in a step.
constexpr double kLowestRate = 2.0;
constexpr double kHighestRate = 4.0;
constexpr int kScanSteps = 1 << 16;
constexpr int kMaxIterations = 100;
// Newton's method stops once its step in r is below this share of r.
constexpr double kTolerance = 1e-15;
// A point of the orbit of ½ nearer ½ than this at a superstable rate
// returns to ½ before the period: the root is a shorter cycle's.
constexpr double kReturn = 1e-6;
// The cycle is followed from its superstable rate until its multiplier lies
// this near the ±1 sought, and then solved for together with the rate.
constexpr double kNearEdge = 0.25;
constexpr double kFirstStep = 1e-6;

// A map's step in double precision (the f of its At) and its At, called
// through pointers: the searches below are compiled once for every map, not
// once for each, since they run once for each map.
struct MapFunctions {
    double (*step)(double r, double x) = nullptr;
    MapDerivatives (*at)(double r, double x) = nullptr;
};

template <typename Kernel>
MapFunctions FunctionsOf() {
    return {[](double r, double x) { return Kernel::Step(r, x); },
            [](double r, double x) { return Kernel::At(r, x); }};
}

OrbitDerivatives Derivatives(const MapFunctions& map, double r, double x0, int steps) {
    return IterateWith(map.at, r, x0, static_cast<std::uint64_t>(steps));
}

// f_r^steps(½).
double OrbitOfHalf(const MapFunctions& map, double r, int steps) {
    double x = 0.5;
    for (int k = 0; k < steps; ++k) {
        x = map.step(r, x);
    }
    return x;
}

// The root of f_r^p(½) − ½ in [lo, hi], where it changes sign: halved to
// the last bits, then Newton's method on it (x' <- ∂f/∂r + ∂f/∂x·x'), whose
// root is kept if it stays in the bracket.
double Superstable(const MapFunctions& map, int p, double lo, double hi) {
    const bool lowBelow = OrbitOfHalf(map, lo, p) < 0.5;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi) {
            break;
        }
        ((OrbitOfHalf(map, mid, p) < 0.5) == lowBelow ? lo : hi) = mid;
    }
    double r = 0.5 * (lo + hi);
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const OrbitDerivatives it = Derivatives(map, r, 0.5, p);
        const double step = (it.x - 0.5) / it.dr;
        if (!std::isfinite(step) || std::fabs(step) > hi - lo + kTolerance * r) {
            break;
        }
        r -= step;
        if (!(std::fabs(step) >= kTolerance * r)) {
            break;
        }
    }
    return r;
}

// The word of the orbit of ½ at rate r over p − 1 steps, or none if it
// comes back to ½ sooner.
std::optional<std::string> WordAt(const MapFunctions& map, double r, int p) {
    std::string word;
    for (double x = map.step(r, 0.5); static_cast<int>(word.size()) < p - 1; x = map.step(r, x)) {
        if (std::fabs(x - 0.5) < kReturn) {
            return std::nullopt;
        }
        word += x > 0.5 ? 'R' : 'L';
    }
    return word;
}

// Whether Newton's method has converged at `step`, after `last`, on a
// value of size `size`: its step is below kTolerance of it, or, where the
// rounding of a long orbit through steep parts of the map keeps the steps
// from falling that far, they have stopped shrinking well below kSettled.
constexpr double kSettled = 1e-9;

bool Settled(double step, double last, double size) {
    const double a = std::fabs(step);
    return a < kTolerance * size || (a < kSettled * size && a > 0.5 * std::fabs(last));
}

// The point of a p-cycle at rate r by Newton's method on f^p(x) = x from
// x, with the cycle's multiplier (f^p)'(x); none if it does not converge.
struct CyclePoint {
    double x = 0.0;
    double multiplier = 0.0;
};

std::optional<CyclePoint> CycleNear(const MapFunctions& map, int p, double r, double x) {
    double last = 1.0;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const OrbitDerivatives it = Derivatives(map, r, x, p);
        const double step = (it.x - x) / (it.dx - 1.0);
        if (!std::isfinite(step)) {
            return std::nullopt;
        }
        x -= step;
        if (Settled(step, last, 1.0)) {
            const OrbitDerivatives at = Derivatives(map, r, x, p);
            return CyclePoint{x, at.dx};
        }
        last = step;
    }
    return std::nullopt;
}

// Where the p-cycle through ½ at its superstable rate reaches multiplier
// `target` (1 at its birth in a tangent bifurcation, below; −1 at its first
// doubling, above): the cycle is followed in r, by steps that grow while it
// stays and shrink where it is lost, until its multiplier is near `target`;
// then f^p(x) = x and (f^p)'(x) = target are solved together by Newton's
// method in x and r. NaN if either fails.
double CycleEdge(const MapFunctions& map, int p, double superstable, double target) {
    double r = superstable;
    CyclePoint cycle{0.5, 0.0};
    double step = kFirstStep;
    for (int iteration = 0;
         iteration < 4 * kMaxIterations && std::fabs(cycle.multiplier - target) > kNearEdge; ++iteration) {
        const double trial = r - target * step;
        const std::optional<CyclePoint> next = CycleNear(map, p, trial, cycle.x);
        // The same cycle, still stable, its multiplier on its way to `target`.
        if (next && std::fabs(next->x - cycle.x) < 0.1 && std::fabs(next->multiplier) < 1.0 &&
            (next->multiplier - cycle.multiplier) * target > 0.0) {
            r = trial;
            cycle = *next;
            step *= 2.0;
        } else {
            step *= 0.5;
            if (step < kTolerance * r) {
                break;
            }
        }
    }
    const double followed = r;
    double x = cycle.x;
    double last = 1.0;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const OrbitDerivatives it = Derivatives(map, r, x, p);
        // [dx − 1, dr; dxx, dxr] · (δx, δr) = −(f^p(x) − x, (f^p)'(x) − target)
        const double g = it.x - x;
        const double h = it.dx - target;
        const double a = it.dx - 1.0;
        const double det = a * it.dxr - it.dr * it.dxx;
        const double stepX = (g * it.dxr - it.dr * h) / det;
        const double stepR = (a * h - it.dxx * g) / det;
        if (!std::isfinite(stepR)) {
            break;
        }
        x -= stepX;
        r -= stepR;
        if (Settled(stepR, last, r)) {
            // The edge lies beyond the cycle followed, on the side sought.
            const bool beyond = (followed - r) * target >= 0.0;
            return beyond ? r : std::nan("");
        }
        last = stepR;
    }
    return std::nan("");
}

// The word of the cycle born when the cycle of `word` doubles: the word,
// the letter of the point ½ itself, which keeps the orbit's order (L after
// an odd number of R's, R after an even one), and the word again.
std::string Doubled(const std::string& word) {
    const auto rights = std::count(word.begin(), word.end(), 'R');
    return word + (rights % 2 == 1 ? 'L' : 'R') + word;
}

// Every window of map `Map` (kind `map`): the roots of f^p(½) − ½ for
// p = 3 ... 7 where the sign changes from one step of the scan to the next,
// those of least period p through which the orbit is stable; and the
// cascade's R, RLR and RLRRRLR at their R_n.
std::vector<PeriodicWindow> ComputeWindows(MapKind kind) {
    std::vector<PeriodicWindow> windows;
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Of(kind));
    const MapFunctions map = WithMap(kind, [](auto chosen) { return FunctionsOf<decltype(chosen)>(); });
    if (!cascade.doubles) {
        return windows;
    }
    const auto add = [&windows, &map](int p, double superstable) {
        const std::optional<std::string> word = WordAt(map, superstable, p);
        // A cycle through the tent's corner is never stable: only one whose
        // multiplier (0 at a rounded top) lies inside (−1, 1) opens a window.
        const double multiplier = Derivatives(map, superstable, 0.5, p).dx;
        if (!word || !(std::fabs(multiplier) < 1.0)) {
            return;
        }
        const bool known = std::any_of(windows.begin(), windows.end(), [&word](const PeriodicWindow& window) {
            return window.word == *word;
        });
        if (!known) {
            windows.push_back(PeriodicWindow{*word, p, superstable});
        }
    };
    for (int n = 1; n <= kCascadeWindows; ++n) {
        add(1 << n, cascade.rates[static_cast<std::size_t>(n)]);
    }
    // f^p(½) at each rate of the scan, at index p − 1, and at the rate before.
    std::array<double, kLongestWindow> before{};
    const double width = (kHighestRate - kLowestRate) / kScanSteps;
    for (int i = 1; i <= kScanSteps; ++i) {
        const double r = kLowestRate + width * i;
        std::array<double, kLongestWindow> values{};
        values[0] = map.step(r, 0.5);
        for (std::size_t k = 1; k < values.size(); ++k) {
            values[k] = map.step(r, values[k - 1]);
        }
        for (int p = kShortestWindow; i > 1 && p <= kLongestWindow; ++p) {
            const auto at = static_cast<std::size_t>(p - 1);
            if ((before[at] < 0.5) != (values[at] < 0.5)) {
                add(p, Superstable(map, p, r - width, r));
            }
        }
        before = values;
    }
    std::sort(windows.begin(), windows.end(),
              [](const PeriodicWindow& a, const PeriodicWindow& b) { return a.superstable < b.superstable; });
    for (PeriodicWindow& window : windows) {
        window.doubling = CycleEdge(map, window.period, window.superstable, -1.0);
    }
    for (PeriodicWindow& window : windows) {
        // R is the fixed point's doubled cycle; the others' parents are in
        // the table before them.
        if (window.word == Doubled("")) {
            window.onset = cascade.births[1];
            window.bornByDoubling = true;
            continue;
        }
        const auto parent =
            std::find_if(windows.begin(), windows.end(), [&window](const PeriodicWindow& other) {
                return 2 * other.period == window.period && Doubled(other.word) == window.word;
            });
        if (parent != windows.end()) {
            window.onset = parent->doubling;
            window.bornByDoubling = true;
        } else {
            window.onset = CycleEdge(map, window.period, window.superstable, 1.0);
        }
    }
    return windows;
}

// M_1 ... M_kBandMergings, each the first rate past r∞ where f^m(y) − y,
// y = f^(2^k + 1)(½), m = 2^(k−1), changes sign: below it y stays inside
// its band, on one side of the unstable m-cycle's point in the gap beside
// the band; at it y lands on that point. Each is sought between r∞ and the
// one before (4 for M_1) in kMergingSteps steps, then halved to the last
// bits.
constexpr int kMergingSteps = 4096;

std::vector<double> ComputeMergings(MapKind kind) {
    std::vector<double> mergings;
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Of(kind));
    const MapFunctions map = WithMap(kind, [](auto chosen) { return FunctionsOf<decltype(chosen)>(); });
    if (!cascade.doubles) {
        return mergings;
    }
    double upper = kHighestRate;
    for (int k = 1; k <= kBandMergings; ++k) {
        const int m = 1 << (k - 1);
        const int n = (1 << k) + 1;
        const auto below = [&map, m, n](double r) {
            const double y = OrbitOfHalf(map, r, n);
            double z = y;
            for (int step = 0; step < m; ++step) {
                z = map.step(r, z);
            }
            return z < y;
        };
        const double lowest = cascade.end;
        const bool start = below(lowest);
        const double width = (upper - lowest) / kMergingSteps;
        double lo = lowest;
        double hi = upper;
        for (int i = 1; i <= kMergingSteps; ++i) {
            const double r = lowest + width * i;
            if (below(r) != start) {
                lo = r - width;
                hi = r;
                break;
            }
        }
        for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
            const double mid = 0.5 * (lo + hi);
            if (mid <= lo || mid >= hi) {
                break;
            }
            (below(mid) == start ? lo : hi) = mid;
        }
        upper = 0.5 * (lo + hi);
        mergings.push_back(upper);
    }
    return mergings;
}

}  // namespace

// The windows' and mergings' searches scan the built-ins' rates from their
// top at ½; a typed map has none of them yet.
const std::vector<PeriodicWindow>& PeriodicWindows(const Map& map) {
    static std::array<std::optional<std::vector<PeriodicWindow>>, kMapKinds.size()> tables;
    static const std::vector<PeriodicWindow> none;
    const std::optional<MapKind> kind = map.Builtin();
    if (!kind) {
        return none;
    }
    std::optional<std::vector<PeriodicWindow>>& table = tables[static_cast<std::size_t>(*kind)];
    if (!table) {
        table = ComputeWindows(*kind);
    }
    return *table;
}

const std::vector<double>& BandMergings(const Map& map) {
    static std::array<std::optional<std::vector<double>>, kMapKinds.size()> tables;
    static const std::vector<double> none;
    const std::optional<MapKind> kind = map.Builtin();
    if (!kind) {
        return none;
    }
    std::optional<std::vector<double>>& table = tables[static_cast<std::size_t>(*kind)];
    if (!table) {
        table = ComputeMergings(*kind);
    }
    return *table;
}
