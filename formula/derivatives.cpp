/*
 * Computes a formula's value and its x, r, xx and xr derivatives in one forward pass over its
 * instructions. The constructor loads the constants; At then seeds x and r, passes each
 * instruction's operands through Apply, and reads the result from the last output slot.
 * Instructions must run in program order, since later ones read slots that earlier ones filled. At
 * overwrites the shared slots, so calls on one object must not overlap.
 */
#include "formula/derivatives.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "formula/elementary.h"
#include "formula/operations.h"

namespace formula {
namespace {

using Jet = Differentiator::Jet;

// g(u) with g′ and g″ at u: the chain rule to second order.
Jet Chain(const Jet& u, double g, double g1, double g2) {
    return {g, g1 * u.x, g1 * u.r, g2 * (u.x * u.x) + g1 * u.xx, g2 * (u.x * u.r) + g1 * u.xr};
}

Jet Negate(const Jet& a) { return {-a.v, -a.x, -a.r, -a.xx, -a.xr}; }

Jet Sum(const Jet& a, const Jet& b, double sign) {
    if (sign > 0.0) {
        return {a.v + b.v, a.x + b.x, a.r + b.r, a.xx + b.xx, a.xr + b.xr};
    }
    return {a.v - b.v, a.x - b.x, a.r - b.r, a.xx - b.xx, a.xr - b.xr};
}

// Example: x·x at x = 3 has v = 9, x = 1·3 + 3·1 = 6 and xx = 0 + 2·(1·1) + 0 = 2.
Jet Product(const Jet& a, const Jet& b) {
    return {a.v * b.v, a.x * b.v + a.v * b.x, a.r * b.v + a.v * b.r,
            a.xx * b.v + 2.0 * (a.x * b.x) + a.v * b.xx, a.xr * b.v + a.x * b.r + a.r * b.x + a.v * b.xr};
}

// q = a / b from a = q·b differentiated.
Jet Quotient(const Jet& a, const Jet& b) {
    // Each line uses the parts of q already solved, so the order matters. 1 / x at x = 2 gives v =
    // 0.5, x = (0 − 0.5) / 2 = −0.25 and xx = (0 + 0.5) / 2 = 0.25.
    Jet q;
    q.v = a.v / b.v;
    q.x = (a.x - q.v * b.x) / b.v;
    q.r = (a.r - q.v * b.r) / b.v;
    q.xx = (a.xx - 2.0 * (q.x * b.x) - q.v * b.xx) / b.v;
    q.xr = (a.xr - q.x * b.r - q.r * b.x - q.v * b.xr) / b.v;
    return q;
}

Jet Power(const Jet& a, const Jet& b) {
    const double value = elementary::Pow(a.v, b.v);
    // Tests b's derivatives at this point, not how b is written, so x^floor(x) also takes this
    // branch. (−2)^3 gives value −8, g1 = 3·4 = 12 and g2 = 6·(−2) = −12, with no logarithm of a
    // negative base.
    if (b.x == 0.0 && b.r == 0.0 && b.xx == 0.0 && b.xr == 0.0) {
        const double c = b.v;
        // (c = 0 and c = 1 have no term to multiply by 0 · ∞ at a = 0)
        const double g1 = c == 0.0 ? 0.0 : c * elementary::Pow(a.v, c - 1.0);
        const double g2 = c == 0.0 || c == 1.0 ? 0.0 : c * (c - 1.0) * elementary::Pow(a.v, c - 2.0);
        return Chain(a, value, g1, g2);
    }
    // e^w with w = b·log a.
    const double logarithm = elementary::Log(a.v);
    const Jet log = Chain(a, logarithm, 1.0 / a.v, -1.0 / (a.v * a.v));
    // For a negative base the logarithm is NaN and so are all four derivatives, while the value
    // still comes from Pow.
    const Jet w = Product(b, log);
    Jet result = Chain(w, value, value, value);
    result.v = value;
    return result;
}

Jet Pick(const Jet& a, const Jet& b, bool least) {
    // NaN in either operand fills the whole jet, so no finite derivative accompanies a NaN value.
    if (std::isnan(a.v) || std::isnan(b.v)) {
        const double nan = a.v + b.v;
        return {nan, nan, nan, nan, nan};
    }
    // A tie takes a, derivatives included.
    const bool first = least ? a.v <= b.v : a.v >= b.v;
    return first ? a : b;
}

Jet Apply(Op op, const Jet& a, const Jet& b) {
    switch (op) {
        case Op::Copy:
            return a;
        case Op::Neg:
            return Negate(a);
        case Op::Add:
            return Sum(a, b, 1.0);
        case Op::Sub:
            return Sum(a, b, -1.0);
        case Op::Mul:
            return Product(a, b);
        case Op::Div:
            return Quotient(a, b);
        case Op::Pow:
            return Power(a, b);
        case Op::Min:
            return Pick(a, b, true);
        case Op::Max:
            return Pick(a, b, false);
        case Op::Abs: {
            const double sign = a.v > 0.0 ? 1.0 : (a.v < 0.0 ? -1.0 : 0.0);
            return Chain(a, std::fabs(a.v), std::isnan(a.v) ? a.v : sign, 0.0);
        }
        case Op::Sqrt: {
            const double g = std::sqrt(a.v);
            return Chain(a, g, 0.5 / g, -0.25 / (a.v * g));
        }
        case Op::Exp: {
            const double g = elementary::Exp(a.v);
            return Chain(a, g, g, g);
        }
        case Op::Log:
            return Chain(a, elementary::Log(a.v), 1.0 / a.v, -1.0 / (a.v * a.v));
        case Op::Sin: {
            const double g = elementary::Sin(a.v);
            return Chain(a, g, elementary::Cos(a.v), -g);
        }
        case Op::Cos: {
            const double g = elementary::Cos(a.v);
            return Chain(a, g, -elementary::Sin(a.v), -g);
        }
        case Op::Floor:
            return Chain(a, std::floor(a.v), 0.0, 0.0);
    }
    return a;
}

}  // namespace

Differentiator::Differentiator(const Program& program)
    : code_(program.code), slots_(static_cast<std::size_t>(program.Slots())) {
    for (std::size_t i = 0; i < program.constants.size(); ++i) {
        slots_[kFirstConstant + i].v = program.constants[i];
    }
}

Derivatives Differentiator::At(double rate, double x) {
    slots_[kSlotX] = {x, 1.0, 0.0, 0.0, 0.0};
    slots_[kSlotR] = {rate, 0.0, 1.0, 0.0, 0.0};
    for (const Instruction& instruction : code_) {
        // Apply returns a new jet before the assignment, so out may be the same slot as a or b.
        // One-operand operations ignore b, but its index must still be valid.
        slots_[instruction.out] = Apply(instruction.op, slots_[instruction.a], slots_[instruction.b]);
    }
    const Jet& f = slots_[code_.back().out];
    return {f.v, f.x, f.r, f.xx, f.xr};
}

}  // namespace formula
