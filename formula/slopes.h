#pragma once

#include <vector>

#include "formula/program.h"

namespace formula {

// ∂f/∂x at many pairs (r, x) at once, in double precision: what λ needs of a
// typed map, without the second derivatives that the Differentiator carries
// (formula/derivatives.h) and with each instruction one pass over all the
// pairs. Each slope is the Differentiator's, by the same chain rule in the
// same order, but for a^b whose b has first derivatives 0 and second ones
// not, which is taken here as a constant power.
class Slopes {
public:
    // Room for up to `capacity` pairs a run (at least 1).
    explicit Slopes(const Program& program, int capacity = 1);

    // slope[i] = ∂f/∂x at (rate[i], x[i]) for i < count ≤ capacity, and
    // with `value`, value[i] = f(rate[i], x[i]) too: the bits of
    // Evaluator<double>'s (value may be x itself).
    void Run(const double* rate, const double* x, double* slope, int count, double* value = nullptr);

    [[nodiscard]] int Capacity() const { return capacity_; }

private:
    std::vector<Instruction> code_;
    // Whether instruction k's derivatives in r are read later (a power's
    // exponent's, or on the way to one); those of the others are not
    // computed, which leaves each slope's bits as they are.
    std::vector<bool> needsR_;
    // Each slot's value and its derivatives in x and in r, `capacity_` of
    // each a slot, slot after slot.
    std::vector<double> v_;
    std::vector<double> x_;
    std::vector<double> r_;
    int capacity_;
};

}  // namespace formula
