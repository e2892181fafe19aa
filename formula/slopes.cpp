/*
 * Computes the slope in x of a compiled formula, and its value on request, by carrying derivatives
 * forward through the program for many pairs at once. Each slot has a run of values and of
 * derivatives in x and in r, in arrays the constructor sizes and seeds. Run copies the inputs in,
 * lets Apply carry out the instructions in order and copies out the last one's result. The
 * derivatives in r serve only to tell a constant exponent from a varying one. As Run writes to the
 * shared arrays, one object cannot serve two runs at the same time.
 */
#include "formula/slopes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "formula/elementary.h"
#include "maps/lanes.h"

namespace formula {
namespace {

// One slot's run of values and first derivatives; r is null where no
// later instruction reads the derivatives in r (Slopes::needsR_).
struct SlotRun {
    double* v;
    double* x;
    double* r;
};
// r always points at storage here, but what it holds is sure to be up to date only where the
// constructor found a reader for it.
struct SlotValues {
    const double* v;
    const double* x;
    const double* r;
};

// Values i (and i + 1 for a pair of lanes) of a run.
template <typename D>
D Load(const double* from, std::size_t i) {
    if constexpr (std::is_same_v<D, double>) {
        return from[i];
    } else {
        D value;
        std::memcpy(&value, from + i, sizeof value);
        return value;
    }
}
template <typename D>
void Store(double* to, std::size_t i, D value) {
    if constexpr (std::is_same_v<D, double>) {
        to[i] = value;
    } else {
        std::memcpy(to + i, &value, sizeof value);
    }
}

// step(D{}, i) for each i < count: two values at a time as a pair of lanes
// (the same bits as one at a time), the last one alone.
template <typename Step>
void EachPair(std::size_t count, Step step) {
    // The first argument of step carries only a type. With two lanes and five values, the pairs
    // start at 0 and 2, and value 4 goes alone.
    std::size_t i = 0;
    for (; i + kDoubleLanes <= count; i += kDoubleLanes) {
        step(Doubles{}, i);
    }
    for (; i < count; ++i) {
        step(0.0, i);
    }
}

// step(i) for each i < count, one value at a time.
template <typename Step>
void Each(std::size_t count, Step step) {
    for (std::size_t i = 0; i < count; ++i) {
        step(i);
    }
}

// out = g(a) with g′ = g1: the chain rule, for one value or a pair.
template <typename D>
void Chain(const SlotRun& out, std::size_t i, D g, D g1, const SlotValues& a) {
    // Storing the value first is harmless even where out is a: g and g1 were computed before the
    // call, and the derivatives lie in other arrays.
    Store(out.v, i, g);
    Store(out.x, i, g1 * Load<D>(a.x, i));
    if (out.r != nullptr) {
        Store(out.r, i, g1 * Load<D>(a.r, i));
    }
}

// Each operation loads all it reads of an element before it stores, as out
// may be a or b.
void Apply(Op op, const SlotRun& out, const SlotValues& a, const SlotValues& b, std::size_t count) {
    const bool withR = out.r != nullptr;
    switch (op) {
        case Op::Copy:
            EachPair(count, [&](auto d, std::size_t i) {
                using D = decltype(d);
                Store(out.v, i, Load<D>(a.v, i));
                Store(out.x, i, Load<D>(a.x, i));
                if (withR) {
                    Store(out.r, i, Load<D>(a.r, i));
                }
            });
            return;
        case Op::Neg:
            EachPair(count, [&](auto d, std::size_t i) {
                using D = decltype(d);
                Store(out.v, i, -Load<D>(a.v, i));
                Store(out.x, i, -Load<D>(a.x, i));
                if (withR) {
                    Store(out.r, i, -Load<D>(a.r, i));
                }
            });
            return;
        case Op::Add:
            EachPair(count, [&](auto d, std::size_t i) {
                using D = decltype(d);
                Store(out.v, i, Load<D>(a.v, i) + Load<D>(b.v, i));
                Store(out.x, i, Load<D>(a.x, i) + Load<D>(b.x, i));
                if (withR) {
                    Store(out.r, i, Load<D>(a.r, i) + Load<D>(b.r, i));
                }
            });
            return;
        case Op::Sub:
            EachPair(count, [&](auto d, std::size_t i) {
                using D = decltype(d);
                Store(out.v, i, Load<D>(a.v, i) - Load<D>(b.v, i));
                Store(out.x, i, Load<D>(a.x, i) - Load<D>(b.x, i));
                if (withR) {
                    Store(out.r, i, Load<D>(a.r, i) - Load<D>(b.r, i));
                }
            });
            return;
        case Op::Mul:
            EachPair(count, [&](auto d, std::size_t i) {
                using D = decltype(d);
                const D av = Load<D>(a.v, i);
                const D bv = Load<D>(b.v, i);
                const D ax = Load<D>(a.x, i);
                const D bx = Load<D>(b.x, i);
                if (withR) {
                    const D ar = Load<D>(a.r, i);
                    const D br = Load<D>(b.r, i);
                    Store(out.r, i, ar * bv + av * br);
                }
                Store(out.v, i, av * bv);
                Store(out.x, i, ax * bv + av * bx);
            });
            return;
        case Op::Div:
            EachPair(count, [&](auto d, std::size_t i) {
                using D = decltype(d);
                const D bv = Load<D>(b.v, i);
                const D q = Load<D>(a.v, i) / bv;
                // The quotient's own value shortens the rule to (a′ - q·b′) / b. With a = 6, b = 3
                // and both derivatives 1, q is 2 and the slope (1 - 2) / 3 = -1/3, as (3 - 6) / 9
                // gives.
                const D qx = (Load<D>(a.x, i) - q * Load<D>(b.x, i)) / bv;
                if (withR) {
                    Store(out.r, i, (Load<D>(a.r, i) - q * Load<D>(b.r, i)) / bv);
                }
                Store(out.v, i, q);
                Store(out.x, i, qx);
            });
            return;
        case Op::Pow:
            // (b's derivative in r is always kept: it tells a constant power)
            Each(count, [&](std::size_t i) {
                const double av = a.v[i];
                const double bv = b.v[i];
                const double value = elementary::Pow(av, bv);
                // An exponent constant at this element takes the power rule, which needs no
                // logarithm of the base and so also suits a negative one, as in x^2 at -3. Both
                // derivatives are tested, because in x^r the exponent does not vary with x and yet
                // is no constant.
                if (b.x[i] == 0.0 && b.r[i] == 0.0) {
                    // The slope of a^0 is set to 0 directly, as 0 · a^-1 at a = 0 would be zero
                    // times infinity, a NaN.
                    const double g1 = bv == 0.0 ? 0.0 : bv * elementary::Pow(av, bv - 1.0);
                    Chain(out, i, value, g1, a);
                    return;
                }
                // e^w with w = b·log a.
                const double log = elementary::Log(av);
                const double logX = (1.0 / av) * a.x[i];
                // The slope is value · w′. For x^r at x = 2, r = 3 the exponent's derivative in x
                // is 0, so w′ is 3 · 0.5 = 1.5 and the slope 8 · 1.5 = 12.
                const double wx = b.x[i] * log + bv * logX;
                if (withR) {
                    const double logR = (1.0 / av) * a.r[i];
                    const double wr = b.r[i] * log + bv * logR;
                    out.r[i] = value * wr;
                }
                out.v[i] = value;
                out.x[i] = value * wx;
            });
            return;
        case Op::Min:
        case Op::Max:
            Each(count, [&](std::size_t i) {
                const double av = a.v[i];
                const double bv = b.v[i];
                // A NaN on either side must be caught here, since the comparison below would be
                // false and pick b, which may be a number.
                if (std::isnan(av) || std::isnan(bv)) {
                    const double nan = av + bv;
                    out.v[i] = nan;
                    out.x[i] = nan;
                    if (withR) {
                        out.r[i] = nan;
                    }
                    return;
                }
                // On a tie a is taken, as Least and Greatest do, so min(x, 2) at x = 2 has slope
                // 1.
                const bool first = op == Op::Min ? av <= bv : av >= bv;
                const SlotValues& from = first ? a : b;
                const double v = from.v[i];
                const double x = from.x[i];
                if (withR) {
                    out.r[i] = from.r[i];
                }
                out.v[i] = v;
                out.x[i] = x;
            });
            return;
        case Op::Abs:
            Each(count, [&](std::size_t i) {
                const double av = a.v[i];
                // At 0, where the absolute value has a corner, the slope is taken as 0; a NaN is
                // passed on instead of a sign.
                const double sign = av > 0.0 ? 1.0 : (av < 0.0 ? -1.0 : 0.0);
                Chain(out, i, std::fabs(av), std::isnan(av) ? av : sign, a);
            });
            return;
        case Op::Sqrt:
            Each(count, [&](std::size_t i) {
                const double g = std::sqrt(a.v[i]);
                Chain(out, i, g, 0.5 / g, a);
            });
            return;
        case Op::Exp:
            Each(count, [&](std::size_t i) {
                const double g = elementary::Exp(a.v[i]);
                Chain(out, i, g, g, a);
            });
            return;
        case Op::Log:
            Each(count, [&](std::size_t i) {
                const double av = a.v[i];
                Chain(out, i, elementary::Log(av), 1.0 / av, a);
            });
            return;
        case Op::Sin:
            EachPair(count, [&](auto d, std::size_t i) {
                using D = decltype(d);
                const auto both = elementary::SinCos(Load<D>(a.v, i));
                Chain(out, i, both.sin, both.cos, a);
            });
            return;
        case Op::Cos:
            EachPair(count, [&](auto d, std::size_t i) {
                using D = decltype(d);
                const auto both = elementary::SinCos(Load<D>(a.v, i));
                Chain(out, i, both.cos, -both.sin, a);
            });
            return;
        case Op::Floor:
            Each(count, [&](std::size_t i) { Chain(out, i, std::floor(a.v[i]), 0.0, a); });
            return;
    }
}

}  // namespace

Slopes::Slopes(const Program& program, int capacity)
    : code_(program.code), needsR_(program.code.size(), false), capacity_(capacity < 1 ? 1 : capacity) {
    // Backwards from the result, whose derivative in r is not wanted: a
    // slot's derivative in r is needed from the instruction that writes it
    // where a later one reads it before it is written again, and every
    // power's exponent's is (it tells a constant power from a varying one).
    std::vector<bool> read(static_cast<std::size_t>(program.Slots()), false);
    for (std::size_t k = code_.size(); k-- > 0;) {
        const Instruction& instruction = code_[k];
        needsR_[k] = read[instruction.out];
        // Cleared before the operands are marked, because an instruction may write over its own
        // operand: that slot must then stay marked for the earlier instruction that filled it.
        read[instruction.out] = false;
        if (needsR_[k]) {
            read[instruction.a] = true;
            read[instruction.b] = true;
        }
        // In x^(r*2) the power itself keeps no derivative in r, but it marks the slot of r*2, so
        // the product before it computes one.
        if (instruction.op == Op::Pow) {
            read[instruction.b] = true;
        }
    }
    const std::size_t size = static_cast<std::size_t>(program.Slots()) * static_cast<std::size_t>(capacity_);
    v_.assign(size, 0.0);
    x_.assign(size, 0.0);
    r_.assign(size, 0.0);
    const auto width = static_cast<std::size_t>(capacity_);
    for (std::size_t i = 0; i < width; ++i) {
        // Seeds dx/dx = 1 and dr/dr = 1; the other derivatives start at 0, which stays right for
        // the constants. No compiled instruction writes to these slots, so the seeds last from run
        // to run.
        x_[kSlotX * width + i] = 1.0;
        r_[kSlotR * width + i] = 1.0;
    }
    for (std::size_t c = 0; c < program.constants.size(); ++c) {
        for (std::size_t i = 0; i < width; ++i) {
            v_[(kFirstConstant + c) * width + i] = program.constants[c];
        }
    }
}

// The caller keeps count within the capacity, and the code must hold at least one instruction,
// which CompileFormula sees to.
void Slopes::Run(const double* rate, const double* x, double* slope, int count, double* value) {
    const auto width = static_cast<std::size_t>(capacity_);
    const auto n = static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < n; ++i) {
        // The inputs are copied before anything is computed and the results written after, so
        // slope or value may share memory with rate or x.
        v_[kSlotX * width + i] = x[i];
        v_[kSlotR * width + i] = rate[i];
    }
    const auto run = [this, width](std::uint16_t slot) {
        const std::size_t at = slot * width;
        return SlotRun{&v_[at], &x_[at], &r_[at]};
    };
    for (std::size_t k = 0; k < code_.size(); ++k) {
        const Instruction& instruction = code_[k];
        const SlotRun a = run(instruction.a);
        const SlotRun b = run(instruction.b);
        SlotRun out = run(instruction.out);
        if (!needsR_[k]) {
            // A null r makes Apply skip that derivative; the slot keeps whatever an earlier
            // instruction or run left there.
            out.r = nullptr;
        }
        Apply(instruction.op, out, SlotValues{a.v, a.x, a.r}, SlotValues{b.v, b.x, b.r}, n);
    }
    const SlotRun result = run(code_.back().out);
    for (std::size_t i = 0; i < n; ++i) {
        slope[i] = result.x[i];
    }
    if (value != nullptr) {
        for (std::size_t i = 0; i < n; ++i) {
            value[i] = result.v[i];
        }
    }
}

}  // namespace formula
