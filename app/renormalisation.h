#pragma once

#include <array>

#include "app/orbit_picture.h"
#include "maps/map.h"
#include "maps/orbit.h"

// The renormalisation picture: for n = 0 … 5, the graph of f^(2ⁿ) at the
// superstable rate Rₙ near the hump's top c = ½, rescaled by αⁿ about (c, c):
//   gₙ(u) = αⁿ · (f^(2ⁿ)(c + u / αⁿ) − c),
// with u across the picture from −½ to ½ (level 0 is f at R₀ over the whole
// of [0, 1]). Since α < 0 the odd levels, whose f^(2ⁿ) has a minimum at c,
// are turned back over, and every level has its maximum, 0, at u = 0. Down
// the cascade the curves draw together into one, the universal function g:
// the same g for every map with a rounded top, another with its own α for
// the quartic's flat one. α is the map's own, as measured: the cascade's
// last α_n (diagram/period_doubling.h). The picture is the map's, not the
// frame's rate's. The tent doubles not at all and has none.

constexpr int kRenormalisationLevels = 6;  // n = 0 … 5
// The rescaled coordinates shown: u from −½ (column 0) to ½ (column 720); y
// from kRenormalisationTop on row 0 down one unit to the bottom row, the same
// scale as u, so that the curves keep their shape.
constexpr double kRenormalisationHalfWidth = 0.5;
constexpr double kRenormalisationTop = 0.25;

struct Renormalisation {
    // False for a map that does not double (the tent): nothing else is set.
    bool shown = false;
    // The α the levels are rescaled by: the cascade's α_12, ≈ −2.5029 for a
    // rounded top, ≈ −1.6903 for the quartic's.
    double alpha = 0.0;
    // The order of the map's top: 2 for a rounded one, 4 for the quartic's.
    int top = 2;
    // gₙ at each column's u, row by row of n.
    std::array<std::array<double, kScreenWidth>, kRenormalisationLevels> curves{};
    // The largest |gₙ(u) − gₙ₋₁(u)| over the columns, at index n = 1 … 5;
    // index 0 holds 0.
    std::array<double, kRenormalisationLevels> apart{};
};

// The rescaled u of column `column` (0 … 720): (column − 360) / 720.
[[nodiscard]] double RenormalisationU(int column);

// The levels of map `map`, computed on the first call for it.
[[nodiscard]] const Renormalisation& RenormalisationOf(const Map& map);

// The colour of level n: from a dim orange for n = 0 to white for n = 5, so
// that the last, converged curve, drawn over the others, reads.
[[nodiscard]] CColor RenormalisationColor(int n);

// Draws the picture of map `map` into the global screen's buffer, over what
// is there: the axes u = 0 and y = 0 in grey, then the levels from n = 0 up,
// each curve through every column, cut where it leaves the picture. Nothing
// for a map without one.
void DrawRenormalisation(const Map& map);
