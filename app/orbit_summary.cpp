#include "app/orbit_summary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "maps/orbit.h"

namespace {

// The orbit's last kMaxCyclePeriod values are the ones compared: x61 ... x72.
constexpr std::size_t kLast = kSegments;
constexpr std::size_t kFirstCompared = kLast - kMaxCyclePeriod + 1;

}  // namespace

template <typename F>
OrbitSummary SummariseOrbit(F rate, F start, const Map& map) {
    const OrbitOf<F> x = Orbit(map, rate, start);
    OrbitSummary summary;
    for (std::size_t p = 1; p <= kMaxCyclePeriod; ++p) {
        if (RepeatsEvery(x, p, kMaxCyclePeriod, kOrbitRowHeight)) {
            summary.kind = p == 1 ? OrbitSummary::Kind::Settles : OrbitSummary::Kind::Cycle;
            summary.period = static_cast<int>(p);
            summary.values.assign(x.end() - static_cast<std::ptrdiff_t>(p), x.end());
            std::sort(summary.values.begin(), summary.values.end());
            return summary;
        }
    }
    const auto [low, high] = std::minmax_element(x.begin() + kFirstCompared, x.end());
    summary.values = {*low, *high};
    return summary;
}
template OrbitSummary SummariseOrbit(float rate, float start, const Map& map);
template OrbitSummary SummariseOrbit(double rate, double start, const Map& map);
