/*
 * Repeats a map's step n times, and finds and sorts the points that n steps bring back to where
 * they began. MeetDiagonal hands the map's kernel to Meet, which samples g = fⁿ(x) − x over the x
 * range, collects roots from exact zeros, sign changes and turns, then gives each root its least
 * period. Nothing is kept between calls.
 */
#include "maps/iterate.h"

#include <cmath>
#include <cstddef>

namespace {

// Below this, fⁿ(x) − x counts as 0: a touch of the diagonal, or a point
// of a cycle when its least period is sought.
constexpr double kTouch = 1e-12;
// Wider than kTouch, since a root is only as near its cycle's point as the bisection or the turn
// search left it.
constexpr double kOnCycle = 1e-9;

template <typename Kernel>
double IterateExactly(const Kernel& kernel, double rate, double x, int n) {
    for (int k = 0; k < n; ++k) {
        const MapDerivatives at = kernel.At(rate, x);
        x = at.f;
    }
    return x;
}

// A root of g between a and b, where g(a) and g(b) have opposite signs.
template <typename G>
double Bisect(const G& g, double a, double b) {
    const bool rising = g(a) < 0.0;
    for (int k = 0; k < 60; ++k) {
        const double middle = 0.5 * (a + b);
        // A middle where g is exactly 0 counts as not negative: it becomes b where g rises and a
        // where it falls, so the root stays an end of the interval.
        if ((g(middle) < 0.0) == rising) {
            a = middle;
        } else {
            b = middle;
        }
    }
    return 0.5 * (a + b);
}

// Where s·g is least on [a, b], around a turn of g towards 0 (s its sign
// there), by golden-section search.
template <typename G>
double Turn(const G& g, double a, double b, double s) {
    // Each pass keeps 0.618 of the interval, so 80 passes leave about 2e-17 of its width.
    constexpr double kGolden = 0.6180339887498949;
    double c = b - kGolden * (b - a);
    double d = a + kGolden * (b - a);
    for (int k = 0; k < 80; ++k) {
        if (s * g(c) < s * g(d)) {
            b = d;
        } else {
            a = c;
        }
        c = b - kGolden * (b - a);
        d = a + kGolden * (b - a);
    }
    return 0.5 * (a + b);
}

template <typename Kernel>
DiagonalMeetings Meet(const Kernel& kernel, const MapRanges& ranges, double rate, int n) {
    const auto g = [&kernel, rate, n](double x) { return IterateExactly(kernel, rate, x, n) - x; };
    std::vector<double> roots;
    std::vector<double> grid(kDiagonalGrid + 1);
    const auto at = [&ranges](int i) {
        return ranges.x1 + (ranges.x2 - ranges.x1) * (static_cast<double>(i) / kDiagonalGrid);
    };
    for (int i = 0; i <= kDiagonalGrid; ++i) {
        grid[static_cast<std::size_t>(i)] = g(at(i));
    }
    const auto value = [&grid](int i) { return grid[static_cast<std::size_t>(i)]; };
    for (int i = 0; i <= kDiagonalGrid; ++i) {
        // An exact zero is counted here alone: the sign test skips a cell that ends in 0, and the
        // turn test wants both neighbours strictly on g's side.
        if (value(i) == 0.0) {
            roots.push_back(at(i));
            continue;
        }
        if (i < kDiagonalGrid && value(i + 1) != 0.0 && (value(i) < 0.0) != (value(i + 1) < 0.0)) {
            roots.push_back(Bisect(g, at(i), at(i + 1)));
        }
        // A turn towards 0 with no sign change on the grid: a touch, or two
        // crossings closer than the grid.
        if (i == 0 || i == kDiagonalGrid) {
            continue;
        }
        const double s = value(i) < 0.0 ? -1.0 : 1.0;
        // With ≤ on the left and < on the right, a flat bottom counts once: for 3, 1, 1, 3 only
        // the second 1 passes.
        if (s * value(i - 1) > 0.0 && s * value(i + 1) > 0.0 && s * value(i) <= s * value(i - 1) &&
            s * value(i) < s * value(i + 1)) {
            const double turn = Turn(g, at(i - 1), at(i + 1), s);
            const double least = s * g(turn);
            // Past the diagonal at the turn, g has opposite signs there and at both neighbours, as
            // Bisect requires.
            if (least < -kTouch) {
                roots.push_back(Bisect(g, at(i - 1), turn));
                roots.push_back(Bisect(g, turn, at(i + 1)));
            } else if (least <= kTouch) {
                roots.push_back(turn);
            }
        }
    }

    DiagonalMeetings meetings;
    meetings.points = static_cast<int>(roots.size());
    std::vector<int> byPeriod(static_cast<std::size_t>(n) + 1, 0);
    for (const double root : roots) {
        for (int d = 1; d <= n; ++d) {
            // Divisors are tried upwards, so the first that fits is the least period; d == n takes
            // what is left, so no root is dropped.
            if (n % d == 0 &&
                (d == n || std::fabs(IterateExactly(kernel, rate, root, d) - root) < kOnCycle)) {
                ++byPeriod[static_cast<std::size_t>(d)];
                break;
            }
        }
    }
    for (int d = 1; d <= n; ++d) {
        const int points = byPeriod[static_cast<std::size_t>(d)];
        if (points > 0) {
            // Rounded up, so that a cycle with a point not found still counts: 3 points of period
            // 2 give (3 + 1) / 2 = 2 cycles.
            meetings.periods.push_back({d, d == 1 ? points : (points + d - 1) / d});
        }
    }
    return meetings;
}

}  // namespace

template <typename F>
F NthIterate(const Map& map, F rate, F x, int n) {
    return WithMap(map, [rate, x, n](const auto& kernel) {
        F value = x;
        for (int k = 0; k < n; ++k) {
            value = kernel.Step(rate, value);
        }
        return value;
    });
}
// The template's body is in this source file, so callers elsewhere can link only against the types
// instantiated here.
template float NthIterate(const Map& map, float rate, float x, int n);
template double NthIterate(const Map& map, double rate, double x, int n);

DiagonalMeetings MeetDiagonal(const Map& map, double rate, int n) {
    return WithMap(map, [&map, rate, n](const auto& kernel) { return Meet(kernel, map.Ranges(), rate, n); });
}
