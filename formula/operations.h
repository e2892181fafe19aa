#pragma once

#include <cmath>

#include "formula/elementary.h"
#include "formula/program.h"

namespace formula {

// The lesser and the greater of a and b, NaN if either is NaN (a + b then,
// as the lanes compute it too).
template <typename F>
[[nodiscard]] F Least(F a, F b) {
    return a != a || b != b ? a + b : (a <= b ? a : b);
}
template <typename F>
[[nodiscard]] F Greatest(F a, F b) {
    return a != a || b != b ? a + b : (a >= b ? a : b);
}

// One operation on one value, float or double: the definition every
// evaluator follows bit for bit.
template <typename F>
[[nodiscard]] F Apply(Op op, F a, F b) {
    switch (op) {
        case Op::Copy:
            return a;
        case Op::Neg:
            return -a;
        case Op::Add:
            return a + b;
        case Op::Sub:
            return a - b;
        case Op::Mul:
            return a * b;
        case Op::Div:
            return a / b;
        case Op::Pow:
            return elementary::Pow(a, b);
        case Op::Min:
            return Least(a, b);
        case Op::Max:
            return Greatest(a, b);
        case Op::Abs:
            return std::fabs(a);
        case Op::Sqrt:
            return std::sqrt(a);
        case Op::Exp:
            return elementary::Exp(a);
        case Op::Log:
            return elementary::Log(a);
        case Op::Sin:
            return elementary::Sin(a);
        case Op::Cos:
            return elementary::Cos(a);
        case Op::Floor:
            return std::floor(a);
    }
    return a;
}

}  // namespace formula
