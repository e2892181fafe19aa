#pragma once

#include <vector>

#include "formula/program.h"
#include "maps/lanes.h"

namespace formula {

// Runs a program over `count` pairs (r, x) at a time, each instruction one
// pass over all of them: V is float or double (one value a pair), or Floats
// or Doubles (maps/lanes.h: a vector of lanes a pair, each lane its own
// pair). Lane by lane the result is the same bits as the one-value run's
// (NaN stays NaN, though its payload may differ between targets), and the
// constants are those of V's precision.
template <typename V>
class Evaluator {
public:
    // Room for up to `capacity` pairs a run (at least 1).
    explicit Evaluator(const Program& program, int capacity = 1);

    // out[i] = f(rate[i], x[i]) for i < count ≤ capacity; out may be x or
    // rate itself.
    void Run(const V* rate, const V* x, V* out, int count);

    [[nodiscard]] V operator()(V rate, V x) {
        V out{};
        Run(&rate, &x, &out, 1);
        return out;
    }

    [[nodiscard]] int Capacity() const { return capacity_; }

private:
    std::vector<Instruction> code_;
    std::vector<V> storage_;  // the constants' and temporaries' values
    std::vector<const V*> slots_;
    int capacity_;
};

extern template class Evaluator<float>;
extern template class Evaluator<double>;
extern template class Evaluator<Floats>;
extern template class Evaluator<Doubles>;

// f(r, x) once, in float or double: a new evaluator each call (for tests and
// occasional values; a loop should keep an Evaluator).
[[nodiscard]] float Evaluate(const Program& program, float rate, float x);
[[nodiscard]] double Evaluate(const Program& program, double rate, double x);

}  // namespace formula
