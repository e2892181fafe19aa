#include "formula/slopes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "formula/elementary.h"

namespace formula {
namespace {

// One slot's run of values and first derivatives.
struct SlotRun {
    double* v;
    double* x;
    double* r;
};
struct SlotValues {
    const double* v;
    const double* x;
    const double* r;
};

// out = g(a) with g′ = g1: the chain rule.
void Chain(const SlotRun& out, std::size_t i, double g, double g1, const SlotValues& a) {
    out.v[i] = g;
    out.x[i] = g1 * a.x[i];
    out.r[i] = g1 * a.r[i];
}

void Apply(Op op, const SlotRun& out, const SlotValues& a, const SlotValues& b, std::size_t count) {
    // (each operation its own loop over the pairs, which the compiler can
    // keep tight)
    const auto each = [count](auto step) {
        for (std::size_t i = 0; i < count; ++i) {
            step(i);
        }
    };
    switch (op) {
        case Op::Copy:
            each([&](std::size_t i) {
                out.v[i] = a.v[i];
                out.x[i] = a.x[i];
                out.r[i] = a.r[i];
            });
            return;
        case Op::Neg:
            each([&](std::size_t i) {
                out.v[i] = -a.v[i];
                out.x[i] = -a.x[i];
                out.r[i] = -a.r[i];
            });
            return;
        case Op::Add:
            each([&](std::size_t i) {
                out.v[i] = a.v[i] + b.v[i];
                out.x[i] = a.x[i] + b.x[i];
                out.r[i] = a.r[i] + b.r[i];
            });
            return;
        case Op::Sub:
            each([&](std::size_t i) {
                out.v[i] = a.v[i] - b.v[i];
                out.x[i] = a.x[i] - b.x[i];
                out.r[i] = a.r[i] - b.r[i];
            });
            return;
        case Op::Mul:
            each([&](std::size_t i) {
                const double av = a.v[i];
                const double bv = b.v[i];
                const double ax = a.x[i];
                const double ar = a.r[i];
                const double bx = b.x[i];
                const double br = b.r[i];
                out.v[i] = av * bv;
                out.x[i] = ax * bv + av * bx;
                out.r[i] = ar * bv + av * br;
            });
            return;
        case Op::Div:
            each([&](std::size_t i) {
                const double bv = b.v[i];
                const double q = a.v[i] / bv;
                const double qx = (a.x[i] - q * b.x[i]) / bv;
                const double qr = (a.r[i] - q * b.r[i]) / bv;
                out.v[i] = q;
                out.x[i] = qx;
                out.r[i] = qr;
            });
            return;
        case Op::Pow:
            each([&](std::size_t i) {
                const double av = a.v[i];
                const double bv = b.v[i];
                const double value = elementary::Pow(av, bv);
                if (b.x[i] == 0.0 && b.r[i] == 0.0) {
                    const double g1 = bv == 0.0 ? 0.0 : bv * elementary::Pow(av, bv - 1.0);
                    Chain(out, i, value, g1, a);
                    return;
                }
                // e^w with w = b·log a.
                const double log = elementary::Log(av);
                const double logX = (1.0 / av) * a.x[i];
                const double logR = (1.0 / av) * a.r[i];
                const double wx = b.x[i] * log + bv * logX;
                const double wr = b.r[i] * log + bv * logR;
                out.v[i] = value;
                out.x[i] = value * wx;
                out.r[i] = value * wr;
            });
            return;
        case Op::Min:
        case Op::Max:
            each([&](std::size_t i) {
                const double av = a.v[i];
                const double bv = b.v[i];
                if (std::isnan(av) || std::isnan(bv)) {
                    const double nan = av + bv;
                    out.v[i] = nan;
                    out.x[i] = nan;
                    out.r[i] = nan;
                    return;
                }
                const bool first = op == Op::Min ? av <= bv : av >= bv;
                const SlotValues& from = first ? a : b;
                const double v = from.v[i];
                const double x = from.x[i];
                const double r = from.r[i];
                out.v[i] = v;
                out.x[i] = x;
                out.r[i] = r;
            });
            return;
        case Op::Abs:
            each([&](std::size_t i) {
                const double av = a.v[i];
                const double sign = av > 0.0 ? 1.0 : (av < 0.0 ? -1.0 : 0.0);
                Chain(out, i, std::fabs(av), std::isnan(av) ? av : sign, a);
            });
            return;
        case Op::Sqrt:
            each([&](std::size_t i) {
                const double g = std::sqrt(a.v[i]);
                Chain(out, i, g, 0.5 / g, a);
            });
            return;
        case Op::Exp:
            each([&](std::size_t i) {
                const double g = elementary::Exp(a.v[i]);
                Chain(out, i, g, g, a);
            });
            return;
        case Op::Log:
            each([&](std::size_t i) {
                const double av = a.v[i];
                Chain(out, i, elementary::Log(av), 1.0 / av, a);
            });
            return;
        case Op::Sin:
            each([&](std::size_t i) {
                const double av = a.v[i];
                Chain(out, i, elementary::Sin(av), elementary::Cos(av), a);
            });
            return;
        case Op::Cos:
            each([&](std::size_t i) {
                const double av = a.v[i];
                Chain(out, i, elementary::Cos(av), -elementary::Sin(av), a);
            });
            return;
        case Op::Floor:
            each([&](std::size_t i) { Chain(out, i, std::floor(a.v[i]), 0.0, a); });
            return;
    }
}

}  // namespace

Slopes::Slopes(const Program& program, int capacity)
    : code_(program.code), capacity_(capacity < 1 ? 1 : capacity) {
    const std::size_t size = static_cast<std::size_t>(program.Slots()) * static_cast<std::size_t>(capacity_);
    v_.assign(size, 0.0);
    x_.assign(size, 0.0);
    r_.assign(size, 0.0);
    const auto width = static_cast<std::size_t>(capacity_);
    for (std::size_t i = 0; i < width; ++i) {
        x_[kSlotX * width + i] = 1.0;
        r_[kSlotR * width + i] = 1.0;
    }
    for (std::size_t c = 0; c < program.constants.size(); ++c) {
        for (std::size_t i = 0; i < width; ++i) {
            v_[(kFirstConstant + c) * width + i] = program.constants[c];
        }
    }
}

void Slopes::Run(const double* rate, const double* x, double* slope, int count) {
    const auto width = static_cast<std::size_t>(capacity_);
    const auto n = static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < n; ++i) {
        v_[kSlotX * width + i] = x[i];
        v_[kSlotR * width + i] = rate[i];
    }
    const auto run = [this, width](std::uint16_t slot) {
        const std::size_t at = slot * width;
        return SlotRun{&v_[at], &x_[at], &r_[at]};
    };
    for (const Instruction& instruction : code_) {
        const SlotRun a = run(instruction.a);
        const SlotRun b = run(instruction.b);
        Apply(instruction.op, run(instruction.out), SlotValues{a.v, a.x, a.r}, SlotValues{b.v, b.x, b.r}, n);
    }
    const SlotRun result = run(code_.back().out);
    for (std::size_t i = 0; i < n; ++i) {
        slope[i] = result.x[i];
    }
}

}  // namespace formula
