#pragma once

#include <vector>

#include "formula/program.h"
#include "maps/maps.h"

namespace formula {

// f and its derivatives at (r, x) in double precision, as every map gives
// them (maps/maps.h). f is the double-precision run's value, bit for bit;
// the derivatives come from the same program by automatic differentiation
// (each value carried with its derivatives, the chain rule applied at each
// instruction), not from differences.
using Derivatives = MapDerivatives;

// Where a derivative does not exist it is taken from one side: abs′(0) = 0,
// floor′ = 0, min and max follow the operand they pick. a^b with b free of
// x and r differentiates as b·a^(b−1) (a may be negative), otherwise as
// e^(b·log a).
class Differentiator {
public:
    explicit Differentiator(const Program& program);

    [[nodiscard]] Derivatives At(double rate, double x);

    // The value with its first and second derivatives.
    struct Jet {
        double v = 0.0;
        double x = 0.0;
        double r = 0.0;
        double xx = 0.0;
        double xr = 0.0;
    };

private:
    std::vector<Instruction> code_;
    std::vector<Jet> slots_;
};

}  // namespace formula
