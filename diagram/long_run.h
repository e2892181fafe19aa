#pragma once

#include <vector>

#include "diagram/diagram_view.h"
#include "maps/orbit.h"

// What the orbit does in the long run at a rate: the one account of that
// rate that the diagram's table, its saved numbers and the sentences under
// the pictures all give. λ is the diagram's (its plotted values', as the
// strip draws it). In single precision every orbit comes back on itself at
// last, and a chaotic one may fall onto a float cycle that the map itself
// would leave: so a cycle counts only where λ < 0, where nearby starts are
// drawn onto it. Where λ < 0 the orbit is followed on in double precision
// until it repeats with a period p from 1 to 64 to within kCycleTolerance,
// far below a pixel row: near a bifurcation it takes many steps, and branches
// closer than a row are told apart. An orbit that has not repeated so by
// kSettleLimit steps, or that repeats only after 128 to 512 steps (a cycle
// longer than those told), is judged as the diagram plots it, to one pixel
// row over its last 256 plotted values, and is told as slow.
// A cycle longer than kDiagramLongestCycle values, which λ ≤ −kLyapunovEdge shows
// to be order (near r∞, a cascade's 128-cycle and beyond), is LongCycle,
// with period 0.
struct DiagramColumnKind {
    enum class Kind { DiesOut, Settles, Cycle, Chaos, LongCycle };
    Kind kind = Kind::Chaos;
    int period = 0;  // 1 when it dies out or settles, 0 for chaos
    friend bool operator==(const DiagramColumnKind& a, const DiagramColumnKind& b) {
        return a.kind == b.kind && a.period == b.period;
    }
};

constexpr int kDiagramLongestCycle = 64;
constexpr int kDiagramJudgedValues = 256;
constexpr double kCycleTolerance = 1e-9;
constexpr int kSettleLimit = 1 << 20;
// An orbit that needs more steps than this to repeat creeps onto its cycle:
// near a bifurcation, where f′ on the cycle is near ±1 and it closes in only
// like 1/n at first.
constexpr int kSlowSettling = 20000;

// The kind of the plotted `values`, whose Lyapunov exponent is `lambda`, to
// one pixel row.
template <typename F>
[[nodiscard]] DiagramColumnKind ClassifyDiagramColumn(const DiagramValuesOf<F>& values, double lambda);

// The long run at `rate` from `start`: its kind; λ; the cycle's values,
// ascending (one for a fixed point, none for chaos); the least and greatest
// of them, or for chaos of the last kDiagramJudgedValues plotted values; the last
// plotted value; after how many steps from `start` the orbit is on its
// cycle (0 where λ is not below 0), and its value then, from which the
// histogram counts on; and whether it creeps there. Where the diagram's orbit
// from ½ lands exactly on a repelling fixed point, another start's orbit is
// judged from its own values. The least, greatest and
// last values are in the rate's number type, widened to double.
struct LongRun {
    DiagramColumnKind kind;
    double lambda = 0.0;
    std::vector<double> cycle;
    double lowest = 0.0;
    double highest = 0.0;
    double last = 0.0;
    int settledAfter = 0;
    double settledValue = 0.0;
    bool slow = false;
    // The step at which the orbit landed exactly on a fixed point that repels
    // (λ there at least kLyapunovEdge), and stays, or 0: at r = 4 from ½,
    // ½ → 1 → 0; the tent map at r = 4 doubles x, which shifts its binary
    // digits out until it is 0. Then λ is that point's, told as such.
    int landedAt = 0;
    // The step (from 1) at which the orbit from the map's OrbitStart, or
    // from the start, left the map's x range or stopped being a finite
    // number, or 0 if it stays. Then λ is NaN (no number: the orbit has no
    // long run to measure) and nothing else is told.
    int leftAt = 0;
};

// F is the rate's number type: float for the sweep's frames, whose λ and
// plotted values are the diagram's, double for any other rate.
template <typename F>
[[nodiscard]] LongRun LongRunAt(const Map& map, F rate, F start);
// The same from the map's OrbitStart (½ for the built-ins).
template <typename F>
[[nodiscard]] LongRun LongRunAt(const Map& map, F rate) {
    return LongRunAt(map, rate, static_cast<F>(map.OrbitStart()));
}

// Consecutive sweep frames that share a kind: the whole diagram in words.
// A run reaches from the rate of its first frame to that of its last;
// `firstValue` and `lastValue` are the last plotted values of both.
// (The rates and values in their columns' number type, widened to double.)
struct DiagramRun {
    DiagramColumnKind kind;
    int firstFrame = 0;
    int lastFrame = 0;
    double fromRate = 0.0;
    double toRate = 0.0;
    double firstValue = 0.0;
    double lastValue = 0.0;
};

// The runs of every frame of the map's sweep (FrameRates): the built-in
// sweep's, or a typed map's across its own range of r.
[[nodiscard]] std::vector<DiagramRun> WholeDiagramRuns(const Map& map);

// The runs of the `count` rates `rates` that share a kind, firstFrame and
// lastFrame counting the rates from 0, each judged in its number type F.
template <typename F>
[[nodiscard]] std::vector<DiagramRun> RunsAt(const Map& map, const F* rates, int count);
