#pragma once

#include <cstdint>
#include <vector>

namespace formula {

// What one instruction does to its operands a and b (b unused by the
// one-operand ones). Pow, Exp, Log, Sin and Cos are elementary's own
// functions; Min and Max give NaN if either operand is NaN; the others are
// IEEE's exactly.
enum class Op : std::uint8_t {
    Copy,
    Neg,
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Min,
    Max,
    Abs,
    Sqrt,
    Exp,
    Log,
    Sin,
    Cos,
    Floor
};

// out = op(a, b), each a slot.
struct Instruction {
    Op op = Op::Copy;
    std::uint16_t out = 0;
    std::uint16_t a = 0;
    std::uint16_t b = 0;
};

// The slots: x, r, then the constants, then the temporaries, which hold the
// values computed on the way.
constexpr std::uint16_t kSlotX = 0;
constexpr std::uint16_t kSlotR = 1;
constexpr std::uint16_t kFirstConstant = 2;

// A formula compiled: instructions run in order, each once, over the slots.
// The operands come in the order of the text, left to right, and each
// operation comes once its operands are known: a + b + c is (a + b) + c,
// a^b^c is a^(b^c), parentheses as written. Nothing is folded but a minus
// sign in front of a number, which is exact. The last instruction writes the
// result.
struct Program {
    std::vector<Instruction> code;
    // Slot kFirstConstant + i holds constants[i] in double precision and
    // floatConstants[i] in single: each the number of the text rounded once.
    std::vector<double> constants;
    std::vector<float> floatConstants;
    int temporaries = 0;
    bool usesX = false;
    bool usesR = false;

    [[nodiscard]] int FirstTemporary() const { return kFirstConstant + static_cast<int>(constants.size()); }
    [[nodiscard]] int Slots() const { return FirstTemporary() + temporaries; }
};

}  // namespace formula
