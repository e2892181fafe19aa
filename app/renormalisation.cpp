/*
 * Builds a map's rescaled iterates once and keeps them, then draws them as joined line segments.
 * DrawRenormalisation asks RenormalisationOf for the levels; a built-in map's first request runs
 * Compute, which takes the rates and α from the period-doubling cascade and has Level fill one
 * curve at a time. Later calls read the stored result, so redrawing iterates nothing.
 */
#include "app/renormalisation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/orbit_picture.h"
#include "diagram/period_doubling.h"
#include "raster/raster.h"

namespace {

constexpr double kCentre = 0.5;
constexpr int kMiddle = (kScreenWidth - 1) / 2;  // the column of u = 0
constexpr int kLastLevel = kRenormalisationLevels - 1;

// Level n of map `Map` at rate `rate`, scaled by `scale` = αⁿ, over every
// column.
template <typename Kernel>
void Level(const Kernel& kernel, int n, double rate, double scale, std::array<double, kScreenWidth>& curve) {
    // Level 5 applies the map 32 times per column.
    const std::uint64_t steps = std::uint64_t{1} << n;
    for (std::size_t column = 0; column < curve.size(); ++column) {
        // Dividing by scale shrinks u to the small window the level looks at: with α ≈ −2.5, level
        // 1 at u = ½ starts from x = 0.5 − 0.2 = 0.3.
        double x = kCentre + RenormalisationU(static_cast<int>(column)) / scale;
        for (std::uint64_t k = 0; k < steps; ++k) {
            x = kernel.At(rate, x).f;
        }
        curve[column] = scale * (x - kCentre);
    }
}

Renormalisation Compute(const Map& map) {
    Renormalisation levels;
    const PeriodDoubling& cascade = PeriodDoublingCascade(map);
    if (!cascade.doubles) {
        return levels;
    }
    levels.shown = true;
    levels.alpha = cascade.scalings[kLastDoubling];
    levels.top = map.IsBuiltin(MapKind::Quartic) ? 4 : 2;
    WithMap(map, [&levels, &cascade](const auto& kernel) {
        double scale = 1.0;
        for (int n = 0; n < kRenormalisationLevels; ++n) {
            const auto k = static_cast<std::size_t>(n);
            Level(kernel, n, cascade.rates[k], scale, levels.curves[k]);
            // Multiplied after the level is filled, so level 0 gets 1, level 1 gets α and level 2
            // gets α².
            scale *= levels.alpha;
        }
    });
    for (std::size_t n = 1; n < levels.apart.size(); ++n) {
        for (std::size_t column = 0; column < levels.curves[n].size(); ++column) {
            // apart starts at zeros, so the maximum builds up in place; a difference that is no
            // number leaves it as it was, since std::max then returns its first argument.
            levels.apart[n] =
                std::max(levels.apart[n], std::fabs(levels.curves[n][column] - levels.curves[n - 1][column]));
        }
    }
    return levels;
}

// The row of rescaled y, unclipped: kRenormalisationTop on row 0, one unit
// lower on the bottom row.
double RowOf(double y) { return (kRenormalisationTop - y) * kPixelScale; }

}  // namespace

double RenormalisationU(int column) {
    return static_cast<double>(column - kMiddle) / static_cast<double>(kScreenWidth - 1);
}

const Renormalisation& RenormalisationOf(const Map& map) {
    // The picture scales about ½, the built-ins' top: a typed map has none.
    static std::array<std::optional<Renormalisation>, kMapKinds.size()> levels;
    static const Renormalisation none;
    if (!map.Builtin()) {
        return none;
    }
    std::optional<Renormalisation>& mine = levels[static_cast<std::size_t>(*map.Builtin())];
    // A built-in map that does not double is stored too, with shown false, so it is not worked out
    // again.
    if (!mine) {
        mine = Compute(map);
    }
    return *mine;
}

CColor RenormalisationColor(int n) {
    const auto channel = [n](int from) {
        // Integer division rounds the step down: level 2 of the first channel is 128 + 127 · 2 / 5
        // = 178. A level outside 0 … 5 can leave the byte's range.
        return static_cast<std::uint8_t>(from + (255 - from) * n / kLastLevel);
    };
    return {channel(128), channel(64), channel(0), 255};
}

void DrawRenormalisation(const Map& map) {
    const Renormalisation& levels = RenormalisationOf(map);
    if (!levels.shown) {
        return;
    }
    const int right = kScreenWidth - 1;
    const auto axis = static_cast<std::int32_t>(std::lround(RowOf(0.0)));
    DrawLine(0, axis, right, axis, kGuideColor);
    DrawLine(kMiddle, 0, kMiddle, kBottomRow, kGuideColor);
    for (int n = 0; n < kRenormalisationLevels; ++n) {
        const auto& curve = levels.curves[static_cast<std::size_t>(n)];
        const CColor color = RenormalisationColor(n);
        for (std::size_t column = 0; column + 1 < curve.size(); ++column) {
            const double from = RowOf(curve[column]);
            const double to = RowOf(curve[column + 1]);
            // Where both ends lie off the picture on one side, or are no
            // numbers, the curve is not on it there.
            const bool above = !(from >= 0.0) && !(to >= 0.0);
            const bool below = !(from <= kPixelScale) && !(to <= kPixelScale);
            if (above || below || std::isnan(from) || std::isnan(to)) {
                continue;
            }
            const auto row = [](double r) {
                // Clamping comes before rounding, so a segment with one end off the picture is
                // drawn to the edge row, and a huge value never reaches the integer conversion.
                return static_cast<std::int32_t>(std::lround(std::clamp(r, 0.0, kPixelScale)));
            };
            const auto x = static_cast<std::int32_t>(column);
            DrawLine(x, row(from), x + 1, row(to), color);
        }
    }
}
