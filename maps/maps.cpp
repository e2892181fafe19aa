/*
 * Evaluates the sine, quartic and tent maps with their partial derivatives in double precision,
 * and converts between a map's kind and its textual id. Each At takes f from the map's own Step
 * but writes the derivatives out by hand, so a change to a Step needs a matching change here.
 */
#include "maps/maps.h"

#include <algorithm>
#include <cmath>

namespace map_parts {

// sin(π(x − k)) · (−1)^k for the k nearest x, so that the polynomial's
// argument lies within ½.
double SinPiOf(double x) {
    // x = 0.75 gives k = 1 and SinPi(−0.25) ≈ −0.707, negated because k is odd.
    const double k = std::nearbyint(x);
    const double value = SinPi(x - k);
    return std::fmod(k, 2.0) == 0.0 ? value : -value;
}

double CosPiOf(double x) { return SinPiOf(0.5 - x); }

}  // namespace map_parts

MapDerivatives SineMap::At(double r, double x) {
    using map_parts::CosPiOf;
    using map_parts::kPi;
    using map_parts::SinPiOf;
    const double sine = SinPiOf(x);
    const double cosine = CosPiOf(x);
    return {Step(r, x), r * 0.25 * kPi * cosine, 0.25 * sine, -r * 0.25 * kPi * kPi * sine,
            0.25 * kPi * cosine};
}

MapDerivatives QuarticMap::At(double r, double x) {
    const double d = 2.0 * x - 1.0;
    const double g = x * (1.0 - x) * (1.0 + d * d);
    return {Step(r, x), -2.0 * r * d * d * d, g, -12.0 * r * d * d, -2.0 * d * d * d};
}

// x = ½ counts as the right side, with slope −r/2.
MapDerivatives TentMap::At(double r, double x) {
    const double side = x < 0.5 ? 0.5 : -0.5;
    const double nearer = x < 0.5 ? x : 1.0 - x;
    return {Step(r, x), r * side, 0.5 * nearer, 0.0, side};
}

std::string_view MapId(MapKind map) {
    return WithMap(map, [](auto kind) { return decltype(kind)::kId; });
}

std::optional<MapKind> MapNamed(std::string_view id) {
    const auto* found =
        std::find_if(kMapKinds.begin(), kMapKinds.end(), [id](MapKind map) { return MapId(map) == id; });
    if (found == kMapKinds.end()) {
        return std::nullopt;
    }
    return *found;
}
