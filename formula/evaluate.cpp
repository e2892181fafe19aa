/*
 * Evaluates a formula for a batch of (r, x) pairs, finishing each instruction for the whole batch
 * before starting the next. One template serves plain floats and doubles as well as lane vectors.
 * The constructor gives every constant and temporary a row of capacity_ values and fills the
 * constant rows once. Run points the x and r slots at the caller's arrays, works through the
 * temporaries and lets the last instruction write to the caller's output. Since Run changes the
 * slots and temporaries, calls on one evaluator must not overlap.
 */
#include "formula/evaluate.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "formula/elementary.h"
#include "formula/operations.h"

namespace formula {
namespace {

template <typename V>
constexpr bool kOneValue = std::is_same_v<V, float> || std::is_same_v<V, double>;

// 4 for Floats and 2 for Doubles.
template <typename V>
constexpr int kLanes = kOneValue<V> ? 1 : static_cast<int>(sizeof(V) / sizeof(V{}[0]));

// The precision of V's lanes.
template <typename V>
struct Lane {
    using Type = std::remove_reference_t<decltype(V{}[0])>;
};
// Plain values cannot be subscripted as the general template does, so float and double name their
// own type.
template <>
struct Lane<float> {
    using Type = float;
};
template <>
struct Lane<double> {
    using Type = double;
};
template <typename V>
using LaneType = typename Lane<V>::Type;

template <typename V>
V Broadcast(LaneType<V> value) {
    if constexpr (kOneValue<V>) {
        return value;
    } else {
        // (not V{} + value, which would turn −0 into +0)
        V out{};
        for (int lane = 0; lane < kLanes<V>; ++lane) {
            out[lane] = value;
        }
        return out;
    }
}

// Lane by lane: mask ? a : b.
Floats Choose(Ints mask, Floats a, Floats b) { return Select(mask, a, b); }
Doubles Choose(Bits mask, Doubles a, Doubles b) { return Select(mask, a, b); }

template <typename V>
V LeastOf(V a, V b) {
    if constexpr (kOneValue<V>) {
        return Least(a, b);
    } else {
        using Mask = std::conditional_t<std::is_same_v<V, Floats>, Ints, Bits>;
        // Only NaN differs from itself. a <= b is false when either lane is NaN and would pick b,
        // even if a was the NaN; a + b carries the NaN through instead. With a = {1, NaN} and b =
        // {2, 3} the result is {1, NaN}.
        const Mask nan = BitsOf<Mask>(a != a) | BitsOf<Mask>(b != b);
        return Choose(nan, a + b, Choose(BitsOf<Mask>(a <= b), a, b));
    }
}

template <typename V>
V GreatestOf(V a, V b) {
    if constexpr (kOneValue<V>) {
        return Greatest(a, b);
    } else {
        using Mask = std::conditional_t<std::is_same_v<V, Floats>, Ints, Bits>;
        const Mask nan = BitsOf<Mask>(a != a) | BitsOf<Mask>(b != b);
        // As in LeastOf, a tie takes a, which decides the sign when +0 meets −0.
        return Choose(nan, a + b, Choose(BitsOf<Mask>(a >= b), a, b));
    }
}

// to[i] = function(a[i], b[i]) for i < count, lane by lane.
template <typename V, typename Function>
void EachLane(V* to, const V* a, const V* b, int count, Function function) {
    for (int i = 0; i < count; ++i) {
        if constexpr (kOneValue<V>) {
            to[i] = function(a[i], b[i]);
        } else {
            V out{};
            for (int lane = 0; lane < kLanes<V>; ++lane) {
                out[lane] = function(a[i][lane], b[i][lane]);
            }
            to[i] = out;
        }
    }
}

// The one-operand operations of operations.h, each with its own loop.
template <typename V, Op kOp>
void Each(V* to, const V* a, const V* b, int count) {
    // kOp is fixed at compile time, so the choice of operation need not be repeated for each
    // element. b is read even where the operation ignores it, so its slot must point to count
    // readable values.
    EachLane(to, a, b, count, [](LaneType<V> u, LaneType<V> w) { return Apply(kOp, u, w); });
}

}  // namespace

template <typename V>
Evaluator<V>::Evaluator(const Program& program, int capacity)
    : code_(program.code),
      slots_(static_cast<std::size_t>(program.Slots()), nullptr),
      capacity_(capacity < 1 ? 1 : capacity) {
    // Sized once, before any pointer is taken: slots_ points into storage_, and a later resize
    // could leave those pointers dangling. Slots below kFirstConstant get no row here.
    storage_.resize(static_cast<std::size_t>(program.Slots() - kFirstConstant) *
                    static_cast<std::size_t>(capacity_));
    for (int slot = kFirstConstant; slot < program.Slots(); ++slot) {
        // Rows lie end to end: with capacity 4, slot kFirstConstant + 2 starts at index 8.
        const std::size_t first =
            static_cast<std::size_t>(slot - kFirstConstant) * static_cast<std::size_t>(capacity_);
        slots_[static_cast<std::size_t>(slot)] = &storage_[first];
        if (slot < program.FirstTemporary()) {
            const auto constant = static_cast<std::size_t>(slot - kFirstConstant);
            LaneType<V> value{};
            if constexpr (std::is_same_v<LaneType<V>, float>) {
                value = program.floatConstants[constant];
            } else {
                value = program.constants[constant];
            }
            // The constant is repeated along its whole row, so Run's loops read it like any other
            // operand.
            for (int i = 0; i < capacity_; ++i) {
                storage_[first + static_cast<std::size_t>(i)] = Broadcast<V>(value);
            }
        }
    }
}

template <typename V>
void Evaluator<V>::Run(const V* rate, const V* x, V* out, int count) {
    // A larger count would run past a row into the next slot's values.
    assert(count <= capacity_);
    // Only the pointers are stored, so the arrays need to stay valid just for this call; the next
    // Run replaces them.
    slots_[kSlotX] = x;
    slots_[kSlotR] = rate;
    // The program needs at least one instruction, as only the last one writes out. Because each
    // loop reads element i before writing it, out may be the very array passed as x or rate.
    const std::size_t last = code_.size() - 1;
    for (std::size_t k = 0; k < code_.size(); ++k) {
        const Instruction& instruction = code_[k];
        // Every instruction but the last writes a temporary, in storage_.
        V* to = k == last ? out
                          : &storage_[static_cast<std::size_t>(instruction.out - kFirstConstant) *
                                      static_cast<std::size_t>(capacity_)];
        const V* a = slots_[instruction.a];
        const V* b = slots_[instruction.b];
        // Switching outside the loops costs one choice per instruction rather than per element: 10
        // instructions over 256 values make 10 choices, not 2560.
        switch (instruction.op) {
            case Op::Copy:
                for (int i = 0; i < count; ++i) {
                    to[i] = a[i];
                }
                break;
            case Op::Neg:
                for (int i = 0; i < count; ++i) {
                    to[i] = -a[i];
                }
                break;
            case Op::Add:
                for (int i = 0; i < count; ++i) {
                    to[i] = a[i] + b[i];
                }
                break;
            case Op::Sub:
                for (int i = 0; i < count; ++i) {
                    to[i] = a[i] - b[i];
                }
                break;
            case Op::Mul:
                for (int i = 0; i < count; ++i) {
                    to[i] = a[i] * b[i];
                }
                break;
            case Op::Div:
                for (int i = 0; i < count; ++i) {
                    to[i] = a[i] / b[i];
                }
                break;
            case Op::Min:
                for (int i = 0; i < count; ++i) {
                    to[i] = LeastOf(a[i], b[i]);
                }
                break;
            case Op::Max:
                for (int i = 0; i < count; ++i) {
                    to[i] = GreatestOf(a[i], b[i]);
                }
                break;
            // Handled lane by lane, since elementary has Pow, Exp and Log for single values only.
            case Op::Pow:
                Each<V, Op::Pow>(to, a, b, count);
                break;
            case Op::Abs:
                Each<V, Op::Abs>(to, a, b, count);
                break;
            case Op::Sqrt:
                Each<V, Op::Sqrt>(to, a, b, count);
                break;
            case Op::Exp:
                Each<V, Op::Exp>(to, a, b, count);
                break;
            case Op::Log:
                Each<V, Op::Log>(to, a, b, count);
                break;
            // elementary has Sin and Cos overloads for whole lane vectors, so these two skip the
            // lane-by-lane path.
            case Op::Sin:
                for (int i = 0; i < count; ++i) {
                    to[i] = elementary::Sin(a[i]);
                }
                break;
            case Op::Cos:
                for (int i = 0; i < count; ++i) {
                    to[i] = elementary::Cos(a[i]);
                }
                break;
            case Op::Floor:
                Each<V, Op::Floor>(to, a, b, count);
                break;
        }
    }
}

// The member definitions live in this source file, so another V needs its own line here to link.
template class Evaluator<float>;
template class Evaluator<double>;
template class Evaluator<Floats>;
template class Evaluator<Doubles>;

// Builds a whole evaluator, storage and constants included, for a single point; for many points,
// keep one Evaluator and reuse it.
float Evaluate(const Program& program, float rate, float x) { return Evaluator<float>(program)(rate, x); }
double Evaluate(const Program& program, double rate, double x) { return Evaluator<double>(program)(rate, x); }

}  // namespace formula
