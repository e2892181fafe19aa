#pragma once

#include <vector>

#include "diagram/rate_map.h"

// What the orbit from 0.5 does in the long run at a rate: the one account of
// that rate that the diagram's table, its saved numbers and the sentences
// under the pictures all give. It is judged on the diagram's plotted values,
// to one pixel row: the smallest p from 1 to 64 with |x_i − x_(i−p)| <= 1/719
// for each of its last 256 values. In single precision every orbit comes
// back on itself at last, and a chaotic one may fall onto a float cycle that
// the map itself would leave: so a repeat counts only where λ < 0, where
// nearby starts are drawn onto it.
struct MapColumnKind {
    enum class Kind { DiesOut, Settles, Cycle, Chaos };
    Kind kind = Kind::Chaos;
    int period = 0;  // 1 when it dies out or settles, 0 for chaos
    friend bool operator==(const MapColumnKind& a, const MapColumnKind& b) {
        return a.kind == b.kind && a.period == b.period;
    }
};

constexpr int kMapLongestCycle = 64;
constexpr int kMapJudgedValues = 256;

// The kind of the plotted `values`, whose Lyapunov exponent is `lambda`.
[[nodiscard]] MapColumnKind ClassifyMapColumn(const MapValues& values, double lambda);

// The long run at `rate`: its kind, λ, the least and greatest of the last
// kMapJudgedValues plotted values (for a cycle, its own least and greatest;
// for one value, that value twice), and the last plotted value.
struct LongRun {
    MapColumnKind kind;
    double lambda = 0.0;
    float lowest = 0.0F;
    float highest = 0.0F;
    float last = 0.0F;
};

[[nodiscard]] LongRun LongRunAt(float rate, MapKind map = MapKind::Logistic);

// Consecutive sweep frames that share a kind: the whole diagram in words.
// A run reaches from the rate of its first frame to that of its last;
// `firstValue` and `lastValue` are the last plotted values of both.
struct MapRun {
    MapColumnKind kind;
    int firstFrame = 0;
    int lastFrame = 0;
    float fromRate = 0.0F;
    float toRate = 0.0F;
    float firstValue = 0.0F;
    float lastValue = 0.0F;
};

[[nodiscard]] std::vector<MapRun> WholeMapRuns(MapKind map = MapKind::Logistic);
