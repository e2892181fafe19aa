/*
 * Builds maps, built-in or typed, and runs typed ones. A built-in is assembled once from its
 * struct's constants; a typed text is checked, compiled and scanned for critical points before its
 * parts are frozen behind a shared pointer. Map's own step and slope methods go through WithMap to
 * a kernel. FormulaKernel, the kernel of typed maps, holds a set of evaluators that its const
 * methods write to, and replaces those for long runs with larger ones when a run exceeds their
 * capacity.
 */
#include "maps/map.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "formula/derivatives.h"
#include "formula/evaluate.h"
#include "formula/slopes.h"

namespace {

// The built-ins' top, where each hump peaks at r / 4.
constexpr double kBuiltinTop = 0.5;

// The grid on which a typed map's f′ is scanned for sign changes, and the
// bisections that refine each.
constexpr int kCriticalGrid = 4096;
constexpr int kCriticalBisections = 60;

// The sign of f′ at (r, x): −1, 0 or 1; 0 also where it is not a number.
int SlopeSign(formula::Differentiator& differentiator, double rate, double x) {
    const double slope = differentiator.At(rate, x).fx;
    // Only a NaN differs from itself, so the first test catches it.
    if (!(slope == slope) || slope == 0.0) {
        return 0;
    }
    return slope > 0.0 ? 1 : -1;
}

// Where f′ changes sign inside (x1, x2) at `rate`: from one side to the
// other across zeros of f′, each refined by bisection.
std::vector<double> CriticalPointsOf(const formula::Program& program, double rate, double x1, double x2) {
    formula::Differentiator differentiator(program);
    std::vector<double> points;
    const auto at = [x1, x2](int i) { return x1 + (x2 - x1) * static_cast<double>(i) / kCriticalGrid; };
    // 0 until the first point with a signed slope, so zeros at the left end start no bracket.
    int lastSign = 0;
    double lastX = x1;
    for (int i = 0; i <= kCriticalGrid; ++i) {
        const double x = at(i);
        const int sign = SlopeSign(differentiator, rate, x);
        // Zeros leave lastX at the last signed point, so the bracket spans them: signs +, 0, −
        // give one point and +, 0, + none. For r·x·(1 − x) at r = 4 on [0, 1], f′ is 0 at i =
        // 2048; the bracket runs from 2047/4096 to 2049/4096 and its first middle is 0.5.
        if (sign == 0) {
            continue;
        }
        if (lastSign != 0 && sign != lastSign) {
            double a = lastX;
            double b = x;
            for (int k = 0; k < kCriticalBisections; ++k) {
                const double middle = 0.5 * (a + b);
                const int s = SlopeSign(differentiator, rate, middle);
                // No side can be chosen at a middle without a sign, so that middle is taken as the
                // point.
                if (s == 0) {
                    a = b = middle;
                    break;
                }
                (s == lastSign ? a : b) = middle;
            }
            points.push_back(0.5 * (a + b));
        }
        lastSign = sign;
        lastX = x;
    }
    return points;
}

}  // namespace

const Map& Map::Of(MapKind kind) {
    // Made on the first call and kept until the program ends, so the references returned stay
    // valid.
    static const std::array<Map, kMapKinds.size()> builtins = [] {
        const auto make = [](auto map, MapKind kind) {
            using M = decltype(map);
            // The program stays null, which is what sends WithMap to the built-in's own struct.
            Parts parts;
            parts.builtin = kind;
            parts.id = std::string(M::kId);
            parts.formula = std::string(M::kFormula);
            parts.ranges = MapRanges{};
            parts.critical = {kBuiltinTop};
            parts.cascade = M::kCascade;
            parts.border = M::kBorder;
            return Map(std::make_shared<const Parts>(std::move(parts)));
        };
        return std::array<Map, kMapKinds.size()>{
            make(LogisticMap{}, MapKind::Logistic), make(SineMap{}, MapKind::Sine),
            make(QuarticMap{}, MapKind::Quartic), make(TentMap{}, MapKind::Tent)};
    }();
    static_assert(kMapKinds[0] == MapKind::Logistic && kMapKinds[1] == MapKind::Sine &&
                      kMapKinds[2] == MapKind::Quartic && kMapKinds[3] == MapKind::Tent,
                  "the built-ins in the order of kMapKinds");
    // The place in kMapKinds is also the place in the array, which the assertion above guards; a
    // kind not listed falls back to the first, the logistic map.
    for (std::size_t k = 0; k < kMapKinds.size(); ++k) {
        if (kMapKinds[k] == kind) {
            return builtins[k];
        }
    }
    return builtins[0];
}

Map::Typed Map::FromFormula(std::string_view text, double r1, double r2, double x1, double x2) {
    Typed typed;
    // Written as a negated conjunction so that a NaN bound is refused too, as are equal bounds.
    if (!(std::isfinite(r1) && std::isfinite(r2) && std::isfinite(x1) && std::isfinite(x2) && r1 < r2 &&
          x1 < x2)) {
        // The code is None even though this is a failure, so a caller must test whether `map` is
        // empty rather than look at the code.
        typed.error = {formula::ErrorCode::None, 0, "ranges"};
        return typed;
    }
    formula::Compiled compiled = formula::CompileFormula(text);
    if (!compiled.program) {
        typed.error = std::move(compiled.error);
        return typed;
    }
    Parts parts;
    parts.id = "formula";
    parts.formula = std::string(text);
    parts.ranges = MapRanges{r1, r2, x1, x2};
    // Scanned at r2 alone: for r·x·(1 − x) over rates 0 to 4, f′ = 4·(1 − 2x) changes sign once,
    // whereas at r = 0 it would be 0 everywhere and no point would be found.
    parts.critical = CriticalPointsOf(*compiled.program, r2, x1, x2);
    parts.hump = parts.critical.empty()       ? HumpReason::NoHump
                 : parts.critical.size() == 1 ? HumpReason::None
                                              : HumpReason::SeveralHumps;
    // Moves the compiled program away, so the scan for critical points has to come before it.
    parts.program = std::make_shared<const formula::Program>(std::move(*compiled.program));
    typed.map = Map(std::make_shared<const Parts>(std::move(parts)));
    return typed;
}

// For a typed map each call builds a kernel with all its evaluators and drops it again, here and
// in the three methods below.
float Map::Step(float rate, float x) const {
    return WithMap(*this, [rate, x](const auto& kernel) { return kernel.Step(rate, x); });
}

double Map::Step(double rate, double x) const {
    return WithMap(*this, [rate, x](const auto& kernel) { return kernel.Step(rate, x); });
}

double Map::Slope(double rate, double x) const {
    return WithMap(*this, [rate, x](const auto& kernel) { return kernel.Slope(rate, x); });
}

MapDerivatives Map::At(double rate, double x) const {
    return WithMap(*this, [rate, x](const auto& kernel) { return kernel.At(rate, x); });
}

bool operator==(const Map& a, const Map& b) {
    // Copies of one map share their parts and need no comparison. Otherwise the text counts as
    // typed, so two spellings of one formula are different maps.
    if (a.parts_ == b.parts_) {
        return true;
    }
    const MapRanges& p = a.Ranges();
    const MapRanges& q = b.Ranges();
    return a.Builtin() == b.Builtin() && a.Formula() == b.Formula() && p.r1 == q.r1 && p.r2 == q.r2 &&
           p.x1 == q.x1 && p.x2 == q.x2;
}

// Defined here so that the header needs none of the evaluators' types. Reached through a pointer,
// the members can be changed from the kernel's const methods, which is why two threads must not
// use one kernel.
struct FormulaKernel::Evaluators {
    explicit Evaluators(const formula::Program& program)
        : one(program),
          oneWide(program),
          lanes(program),
          wideLanes(program),
          derivatives(program),
          slopes(program, kDoubleLanes) {}
    formula::Evaluator<float> one;
    formula::Evaluator<double> oneWide;
    formula::Evaluator<Floats> lanes;
    formula::Evaluator<Doubles> wideLanes;
    formula::Differentiator derivatives;
    // f′ alone (formula/slopes.h), for λ: room for a pair of lanes, made
    // anew for the first longer run.
    formula::Slopes slopes;
    // Evaluators for runs of many vectors, made on the first such run.
    std::optional<formula::Evaluator<Floats>> manyLanes;
    std::optional<formula::Evaluator<Doubles>> manyWideLanes;
};

// Keeps the program's address, not a copy: the program must outlive the kernel. Within WithMap the
// map holds it for the length of the call.
FormulaKernel::FormulaKernel(const formula::Program& program)
    : program_(&program), evaluators_(std::make_unique<Evaluators>(program)) {}

// A copy shares the program but gets fresh evaluators, so the two kernels have no working storage
// in common.
FormulaKernel::FormulaKernel(const FormulaKernel& other) : FormulaKernel(*other.program_) {}

// Defaulted here, where Evaluators is complete, because unique_ptr needs the full type to delete
// it.
FormulaKernel::~FormulaKernel() = default;

float FormulaKernel::Step(float rate, float x) const { return evaluators_->one(rate, x); }
double FormulaKernel::Step(double rate, double x) const { return evaluators_->oneWide(rate, x); }
Floats FormulaKernel::Step(Floats rate, Floats x) const { return evaluators_->lanes(rate, x); }
Doubles FormulaKernel::Step(Doubles rate, Doubles x) const { return evaluators_->wideLanes(rate, x); }

double FormulaKernel::Slope(double rate, double x) const {
    double slope = 0.0;
    SlopeValues(&rate, &x, &slope, 1);
    return slope;
}

Doubles FormulaKernel::Slope(Doubles rate, Doubles x) const {
    // The lanes go through plain arrays because SlopeValues takes separate doubles; both pairs
    // then share one run.
    const double rates[kDoubleLanes] = {rate[0], rate[1]};
    const double values[kDoubleLanes] = {x[0], x[1]};
    double slopes[kDoubleLanes] = {};
    SlopeValues(rates, values, slopes, kDoubleLanes);
    return Doubles{slopes[0], slopes[1]};
}

void FormulaKernel::SlopeValues(const double* rate, const double* x, double* slope, int count) const {
    formula::Slopes& slopes = evaluators_->slopes;
    // Room only grows: after a run of 64 pairs replaces the first room for two, a later run of 10
    // uses the 64 as they are.
    if (slopes.Capacity() < count) {
        slopes = formula::Slopes(*program_, count);
    }
    slopes.Run(rate, x, slope, count);
}

void FormulaKernel::StepAndSlopeValues(const double* rate, double* x, double* slope, int count) const {
    formula::Slopes& slopes = evaluators_->slopes;
    if (slopes.Capacity() < count) {
        slopes = formula::Slopes(*program_, count);
    }
    // x is both input and value output, which Run permits; the slopes are still those at the old
    // x.
    slopes.Run(rate, x, slope, count, x);
}

MapDerivatives FormulaKernel::At(double rate, double x) const { return evaluators_->derivatives.At(rate, x); }

namespace {

template <typename V>
void RunMany(std::optional<formula::Evaluator<V>>& evaluator, const formula::Program& program, const V* rate,
             V* x, int count) {
    // Made on first use and remade only for a longer run, so a loop with a steady count allocates
    // once.
    if (!evaluator || evaluator->Capacity() < count) {
        evaluator.emplace(program, count);
    }
    evaluator->Run(rate, x, x, count);
}

}  // namespace

void FormulaKernel::StepLanes(const Floats* rate, Floats* x, int count) const {
    RunMany(evaluators_->manyLanes, *program_, rate, x, count);
}

void FormulaKernel::StepLanes(const Doubles* rate, Doubles* x, int count) const {
    RunMany(evaluators_->manyWideLanes, *program_, rate, x, count);
}
