#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/parse.h"
#include "formula/program.h"
#include "maps/lanes.h"
#include "maps/maps.h"

// A map as a value: what every picture, account and table needs to know of
// it. One of the four built-in maps (maps/maps.h), whose steps are their own
// templated code, or a map typed as a formula f(r, x), run by the formula's
// compiled program (formula/). A Map is cheap to copy: its parts are shared
// and never change.

// The rates a map sweeps and the values its orbits are drawn over.
struct MapRanges {
    double r1 = 0.0;
    double r2 = 4.0;
    double x1 = 0.0;
    double x2 = 1.0;
};

// Why a map has no doubling table, no windows and no renormalisation
// picture: those need exactly one hump, a top that the orbits return to.
enum class HumpReason { None, NoHump, SeveralHumps, Corner };
// The names the page reads each HumpReason by, in its order, space-separated:
// "one" for one smooth hump.
constexpr std::string_view kHumpNames = "one none several corner";

class Map {
public:
    // The built-in map of kind `kind`, its ranges [0, 4] × [0, 1] and its top at ½.
    [[nodiscard]] static const Map& Of(MapKind kind);
    [[nodiscard]] static const Map& Logistic() { return Of(MapKind::Logistic); }

    // A map typed as `text` over rates r1 to r2 and values x1 to x2, or the
    // formula's error (code and position). Its critical points are where
    // f′ changes sign inside (x1, x2) at r = r2, found on a grid and refined by
    // bisection; ranges that are empty or not finite are refused as
    // formula::ErrorCode::None with position 0 and the detail "ranges".
    struct Typed;
    [[nodiscard]] static Typed FromFormula(std::string_view text, double r1, double r2, double x1, double x2);

    // The built-in kind, or none for a typed map.
    [[nodiscard]] std::optional<MapKind> Builtin() const { return parts_->builtin; }
    [[nodiscard]] bool IsBuiltin(MapKind kind) const { return parts_->builtin == kind; }

    // "logistic", "sine", "quartic", "tent"; "formula" for a typed map.
    [[nodiscard]] std::string_view Id() const { return parts_->id; }
    // f as the page writes it, in UTF-8: "r·x·(1 − x)"; a typed map's text as typed.
    [[nodiscard]] std::string_view Formula() const { return parts_->formula; }

    [[nodiscard]] const MapRanges& Ranges() const { return parts_->ranges; }

    // Where f′ changes sign inside the x range, ascending; the built-ins' ½.
    [[nodiscard]] const std::vector<double>& CriticalPoints() const { return parts_->critical; }
    // The top of the one hump: the one critical point. Only for a one-humped map.
    [[nodiscard]] double Critical() const { return parts_->critical.front(); }
    // Where the diagram's and the doublings' orbits start: the one hump's
    // top; for a map with several, the highest critical point, so that the
    // diagram shows that one's basin (the middle of the cubic map's range is
    // its fixed point 0, which no orbit leaves); for a map with none, the
    // middle of the x range.
    [[nodiscard]] double OrbitStart() const {
        return !parts_->critical.empty() ? parts_->critical.back()
                                         : 0.5 * (parts_->ranges.x1 + parts_->ranges.x2);
    }
    // Exactly one critical point, a smooth top (the tent's corner is none).
    [[nodiscard]] bool OneHump() const { return parts_->hump == HumpReason::None; }
    // Why it is not one-humped, or None.
    [[nodiscard]] HumpReason Hump() const { return parts_->hump; }

    // The doublings' search's first guess, δ and α, where the map has them.
    [[nodiscard]] const std::optional<CascadeHints>& Cascade() const { return parts_->cascade; }
    // The rate where f′(0) = 1, where the map has one.
    [[nodiscard]] std::optional<double> Border() const { return parts_->border; }

    // A typed map's compiled formula; null for a built-in.
    [[nodiscard]] const formula::Program* Program() const { return parts_->program.get(); }

    // One step in single or double precision, f′ in double and f with its
    // derivatives: each a built-in's own code, or the formula's program. A
    // loop should take the map's kernel (WithMap) rather than these.
    [[nodiscard]] float Step(float rate, float x) const;
    [[nodiscard]] double Step(double rate, double x) const;
    [[nodiscard]] double Slope(double rate, double x) const;
    [[nodiscard]] MapDerivatives At(double rate, double x) const;

    // The same map: the same built-in, or the same text over the same ranges.
    friend bool operator==(const Map& a, const Map& b);
    friend bool operator!=(const Map& a, const Map& b) { return !(a == b); }

private:
    struct Parts {
        std::optional<MapKind> builtin;
        std::string id;
        std::string formula;
        MapRanges ranges;
        std::vector<double> critical;
        HumpReason hump = HumpReason::None;
        std::optional<CascadeHints> cascade;
        std::optional<double> border;
        std::shared_ptr<const formula::Program> program;
    };
    explicit Map(std::shared_ptr<const Parts> parts) : parts_(std::move(parts)) {}
    std::shared_ptr<const Parts> parts_;
};

struct Map::Typed {
    std::optional<Map> map;  // empty on an error
    formula::FormulaError error;
};

// A typed map's step, f′ and derivatives, as a built-in's kernel gives them
// (Step over one value or lanes, Slope, At), from evaluators of its own: one
// is made for each picture, column block or search, never shared between
// threads. Each lane's value is the one-value run's, bit for bit.
class FormulaKernel {
public:
    explicit FormulaKernel(const formula::Program& program);
    FormulaKernel(const FormulaKernel& other);
    FormulaKernel& operator=(const FormulaKernel&) = delete;
    ~FormulaKernel();

    [[nodiscard]] float Step(float rate, float x) const;
    [[nodiscard]] double Step(double rate, double x) const;
    [[nodiscard]] Floats Step(Floats rate, Floats x) const;
    [[nodiscard]] Doubles Step(Doubles rate, Doubles x) const;
    [[nodiscard]] double Slope(double rate, double x) const;
    [[nodiscard]] Doubles Slope(Doubles rate, Doubles x) const;
    [[nodiscard]] MapDerivatives At(double rate, double x) const;

    // x[i] <- f(rate[i], x[i]) for i < count: `count` vectors of lanes a run
    // of the program, each instruction one pass over all of them, the same
    // bits as a vector at a time.
    void StepLanes(const Floats* rate, Floats* x, int count) const;
    void StepLanes(const Doubles* rate, Doubles* x, int count) const;
    // slope[i] <- f′(x[i]) at rate[i] for i < count, each instruction one
    // pass over all of them, the same bits as Slope one at a time.
    void SlopeValues(const double* rate, const double* x, double* slope, int count) const;
    // Both from one run: slope[i] <- f′(x[i]) at rate[i], then x[i] <-
    // f(rate[i], x[i]), each the bits of SlopeValues and of Step.
    void StepAndSlopeValues(const double* rate, double* x, double* slope, int count) const;

private:
    struct Evaluators;
    const formula::Program* program_;
    std::unique_ptr<Evaluators> evaluators_;
};

// Calls `use` with the map's kernel: a built-in's struct (LogisticMap{} and
// so on), whose templated code the loops inline, or a FormulaKernel for a
// typed map. The one place a picture or table tells the maps apart; called
// once for a picture, a column block or a search, never a step.
template <typename Use>
decltype(auto) WithMap(const Map& map, Use&& use) {
    if (const formula::Program* program = map.Program()) {
        const FormulaKernel kernel(*program);
        return use(kernel);
    }
    return WithMap(*map.Builtin(), std::forward<Use>(use));
}
