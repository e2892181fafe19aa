#pragma once

#include <array>
#include <optional>

#include "diagram/diagram_view.h"
#include "maps/map.h"

// The period-doubling cascade of a one-humped map (for the logistic map
// x <- r·x·(1 − x): R_1 = 1 + √5, b_2 = 1 + √6, …): the
// doubling points b_n, where the 2^(n−1)-cycle loses its stability and the
// 2^n-cycle is born; the superstable rates R_n, at which the orbit of 0.5
// comes back to 0.5 after exactly 2^n steps, between one doubling and the
// next; their ratios, which tend to Feigenbaum's δ; the distances d_n from
// ½ to the nearest other point of each superstable cycle, whose ratios tend
// to Feigenbaum's α; and the rate where the cascade ends.

// The table's last row: R_0 ... R_12.
constexpr int kLastDoubling = 12;

struct PeriodDoubling {
    // False for a map that does not double (the tent), whose numbers are all 0.
    bool doubles = false;
    // Why not, for a map with no hump or several (Map::Hump); None otherwise.
    HumpReason refused = HumpReason::None;
    // R_n, in double precision: R_0 = 2, R_1 = 1 + √5, ...
    std::array<double, kLastDoubling + 1> rates{};
    // b_n for n = 1 ... 12, in double precision: b_1 = 3, b_2 = 1 + √6, ...;
    // index 0 holds 0.
    std::array<double, kLastDoubling + 1> births{};
    // δ_n = (R_n − R_(n−1)) / (R_(n+1) − R_n) at index n, for n = 1 ... 11.
    // Index 0 and 12 have none and hold 0.
    std::array<double, kLastDoubling + 1> ratios{};
    // r∞ ≈ R_12 + (R_12 − R_11) / (δ_11 − 1): the geometric tail of the gaps
    // added to the last rate.
    double end = 0.0;
    // d_n = f^(2^(n−1))(½) − ½ at R_n for n = 1 ... 12: the signed distance
    // from ½ to the nearest other point of the superstable 2^n-cycle, which
    // lies on the other side of ½ from one n to the next. Index 0 holds 0.
    std::array<double, kLastDoubling + 1> distances{};
    // α_n = d_n / d_(n+1) for n = 1 ... 12 (d_13 from R_13), which tends to
    // Feigenbaum's α: −2.5029 for a rounded top, −1.6903 for the quartic's.
    // Index 0 holds 0.
    std::array<double, kLastDoubling + 1> scalings{};
    // |α| of the map as a hint, by which each row's view narrows: ≈ 2.5029 for a
    // rounded top, ≈ 1.69 for the quartic's flat one.
    double alpha = 0.0;
    // The diagram's view of row n: rates R_(n−1) to R_(n+1), and the values
    // around ½, where every superstable cycle passes, in a range 1 / |α|^(n−1)
    // high (α above), so that each row's doubling looks like
    // the one before. None for row 0, nor for a row whose view is narrower
    // than any the diagram shows.
    std::array<std::optional<DiagramView>, kLastDoubling + 1> views{};
};

// The cascade of map `map`, computed on the first call for it. The orbits
// start from the map's top c(r), where f′ = 0 near its critical point; a
// map with no cascade hints finds R_0 and R_1 by a scan of its r range, R_2
// by a scan past R_1, and each later R_n by Newton's method from the rate
// that δ's last ratio extrapolates.
[[nodiscard]] const PeriodDoubling& PeriodDoublingCascade(const Map& map);
