/*
 * Turns the text of a formula into a Program by recursive descent, without building a tree. The
 * text is first checked whole for valid UTF-8 and length; then Sum calls Term, Term calls Power,
 * Power calls Primary, and parentheses lead back to Sum. They share a reading position, a stack of
 * operand slots and the program: an operand pushes its slot, and an operator pops its operands,
 * appends an instruction and pushes the result's slot. The first error ends the parse, and
 * temporaries get their final slots once all the text is read.
 */
#include "formula/parse.h"

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace formula {
namespace {

// Values computed on the way are named by their place on the stack of
// operands until the constants' count, and so the first temporary's slot, is
// known: kTemporary + place.
constexpr std::uint16_t kTemporary = 0x8000;

constexpr double kPiValue = 3.141592653589793;
constexpr float kPiFloat = 3.14159265358979323846F;
constexpr double kEValue = 2.718281828459045;
constexpr float kEFloat = 2.71828182845904523536F;

struct Function {
    std::string_view name;
    Op op;
    int arguments;
};

constexpr Function kFunctions[] = {
    {"abs", Op::Abs, 1},   {"min", Op::Min, 2}, {"max", Op::Max, 2},
    {"sqrt", Op::Sqrt, 1}, {"exp", Op::Exp, 1}, {"log", Op::Log, 1},
    {"sin", Op::Sin, 1},   {"cos", Op::Cos, 1}, {"floor", Op::Floor, 1},
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The length of the UTF-8 sequence at `at`, or 0 if it is not one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte has a narrower range: after 0xE0 it starts at 0xA0 to bar overlong
        // forms, and after 0xED it ends at 0x9F to bar the surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // 0xF0 needs 0x90 or more to bar overlong forms, and 0xF4 allows at most 0x8F, which ends
        // the range at U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text must be turned away before its later bytes are
    // read.
    if (at + length > text.size()) {
        return 0;
    }
    if (byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(at + i))) {
            return 0;
        }
    }
    return length;
}

// The number text[from, to) in double and in single precision, each rounded
// once from the decimal text, whatever the C locale's decimal sign.
struct Number {
    double value;
    float floatValue;
};

// strtod and strtof expect the current locale's decimal sign, so where that is a comma 2.5 is
// handed over as 2,5.
Number ReadNumber(std::string_view digits) {
    std::string copy(digits);
    const char* point = std::localeconv()->decimal_point;
    std::string local;
    for (const char c : copy) {
        if (c == '.') {
            local += point;
        } else {
            local += c;
        }
    }
    return {std::strtod(local.c_str(), nullptr), std::strtof(local.c_str(), nullptr)};
}

// Works once, as Run moves the program out. The parsing methods share a rule: on true, exactly one
// more slot is on stack_ than before the call. text_ is a view, so the text must outlive the
// parser.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Compiled Run();

private:
    // Each returns false once an error is set.
    bool Sum();
    bool Term();
    bool Power();
    bool Primary();
    bool Name();
    bool NumberAt();
    bool Group(std::size_t open, const Function* function, std::size_t nameAt = 0);

    void SkipSpaces() {
        while (at_ < text_.size() && IsSpace(text_[at_])) {
            ++at_;
        }
    }
    [[nodiscard]] bool AtEnd() const { return at_ >= text_.size(); }
    // At the end this gives a zero byte, which matches no token, so a caller can compare it
    // without testing for the end. A zero byte in the text looks the same; AtEnd tells the two
    // apart.
    [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    [[nodiscard]] bool StartsOperand() const {
        const char c = Peek();
        return IsDigit(c) || c == '.' || IsLetter(c) || c == '(';
    }

    // Continuation bytes do not count: in 2é+ the plus at byte 3 is character 3, from one to start
    // with, one for 2 and one for é.
    [[nodiscard]] int CharacterAt(std::size_t byte) const {
        int characters = 1;
        for (std::size_t i = 0; i < byte && i < text_.size(); ++i) {
            characters += IsContinuation(static_cast<unsigned char>(text_[i])) ? 0 : 1;
        }
        return characters;
    }
    bool Fail(ErrorCode code, std::size_t byte, std::string detail = {}) {
        error_ = {code, CharacterAt(byte), std::move(detail)};
        return false;
    }
    // The error at the current token: the end, or the character there.
    bool FailHere(ErrorCode code) {
        // The detail stays empty at the end, by which Describe knows to say so.
        if (AtEnd()) {
            return Fail(code, at_);
        }
        const std::size_t length = SequenceLength(text_, at_);
        return Fail(code, at_, std::string(text_.substr(at_, length == 0 ? 1 : length)));
    }
    // Where the next token is no operand: what it is.
    bool FailOperand() {
        const char c = Peek();
        if (AtEnd() || c == '+' || c == '*' || c == '/' || c == '^' || c == ',' || c == ')') {
            return FailHere(ErrorCode::MissingOperand);
        }
        return FailHere(ErrorCode::UnexpectedCharacter);
    }

    // The operands' stack, and the instructions that compute them.
    void PushSlot(std::uint16_t slot) {
        // temporaries is the stack's greatest depth, with places held by variables and constants
        // counted too, because a temporary is numbered by its place. In x+2*r the depth reaches 3,
        // though only places 1 and 0 are written.
        stack_.push_back(slot);
        if (static_cast<int>(stack_.size()) > program_.temporaries) {
            program_.temporaries = static_cast<int>(stack_.size());
        }
    }
    void PushConstant(double value, float floatValue) {
        for (std::size_t i = 0; i < program_.constants.size(); ++i) {
            // Zero and minus zero compare equal, so the sign bit is tested too; sharing a slot
            // would turn 1/-0 into 1/0. Both precisions must match, since numbers that agree as
            // doubles may differ as floats.
            if (std::signbit(program_.constants[i]) == std::signbit(value) &&
                program_.constants[i] == value && program_.floatConstants[i] == floatValue) {
                PushSlot(static_cast<std::uint16_t>(kFirstConstant + i));
                return;
            }
        }
        program_.constants.push_back(value);
        program_.floatConstants.push_back(floatValue);
        PushSlot(static_cast<std::uint16_t>(kFirstConstant + program_.constants.size() - 1));
    }
    [[nodiscard]] bool IsConstant(std::uint16_t slot) const {
        return slot >= kFirstConstant && slot < kTemporary;
    }
    void Emit(Op op, int operands) {
        // For one operand the top is read here but not popped, so b names the same slot as a and
        // stays valid to look up.
        const std::uint16_t b = stack_.back();
        if (operands == 2) {
            stack_.pop_back();
        }
        const std::uint16_t a = stack_.back();
        stack_.pop_back();
        // Negates the number itself instead of emitting an instruction. The positive constant
        // keeps its slot, so -2 leaves both 2 and -2 in the table.
        if (op == Op::Neg && IsConstant(a)) {
            const std::size_t i = a - kFirstConstant;
            PushConstant(-program_.constants[i], -program_.floatConstants[i]);
            return;
        }
        // The result takes the stack place of the first operand, and so may overwrite a. That
        // loses nothing, as a value computed on the way is read by one instruction only.
        const auto out = static_cast<std::uint16_t>(kTemporary + stack_.size());
        program_.code.push_back({op, out, a, b});
        PushSlot(out);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
    FormulaError error_;
    Program program_;
    std::vector<std::uint16_t> stack_;
};

// The text is checked whole before parsing starts, so the parser can step through it by bytes, and
// text that is invalid or too long is told before any mistake of grammar.
Compiled Parser::Run() {
    int characters = 0;
    for (std::size_t i = 0; i < text_.size();) {
        const std::size_t length = SequenceLength(text_, i);
        if (length == 0) {
            Fail(ErrorCode::InvalidText, i);
            return {std::nullopt, error_};
        }
        ++characters;
        if (characters > kMaxFormulaCharacters) {
            Fail(ErrorCode::TooLong, i);
            return {std::nullopt, error_};
        }
        i += length;
    }
    SkipSpaces();
    if (AtEnd()) {
        Fail(ErrorCode::Empty, 0);
        return {std::nullopt, error_};
    }
    if (!Sum()) {
        return {std::nullopt, error_};
    }
    SkipSpaces();
    // Sum stops at the first token it cannot use, so anything left is an error. Group takes its
    // own closing parenthesis, hence one found here was never opened.
    if (!AtEnd()) {
        FailHere(Peek() == ')' ? ErrorCode::UnmatchedParenthesis : ErrorCode::UnexpectedCharacter);
        return {std::nullopt, error_};
    }
    // A lone variable or constant, such as x or -2, has emitted nothing; the copy gives the
    // program a last instruction that writes its result.
    if (stack_.back() < kTemporary) {
        Emit(Op::Copy, 1);
    }
    // The temporaries' slots follow the constants.
    const auto first = static_cast<std::uint16_t>(program_.FirstTemporary());
    // With three constants first is 5, so 0x8001 becomes 1 + 5 = 6. Variables and constants
    // already have their final slots.
    const auto place = [first](std::uint16_t& slot) {
        if (slot >= kTemporary) {
            slot = static_cast<std::uint16_t>(slot - kTemporary + first);
        }
    };
    for (Instruction& instruction : program_.code) {
        place(instruction.out);
        place(instruction.a);
        place(instruction.b);
    }
    return {std::move(program_), {}};
}

bool Parser::Sum() {
    if (!Term()) {
        return false;
    }
    for (;;) {
        SkipSpaces();
        const char c = Peek();
        if (c != '+' && c != '-') {
            return true;
        }
        ++at_;
        if (!Term()) {
            return false;
        }
        // Emitting as soon as the right-hand term is read groups from the left: 5-3-1 becomes 2-1,
        // not 5-2.
        Emit(c == '+' ? Op::Add : Op::Sub, 2);
    }
}

bool Parser::Term() {
    if (!Power()) {
        return false;
    }
    for (;;) {
        SkipSpaces();
        const char c = Peek();
        if (c == '*' || c == '/') {
            ++at_;
            if (!Power()) {
                return false;
            }
            Emit(c == '*' ? Op::Mul : Op::Div, 2);
        } else if (StartsOperand()) {
            // No character is skipped, as the current one already belongs to the operand. In 2x^2
            // Power takes x^2 whole before the product is emitted.
            if (!Power()) {
                return false;
            }
            Emit(Op::Mul, 2);
        } else {
            return true;
        }
    }
}

// The operands of a^b^…^z, each with the minus signs before it, are pushed
// left to right, then raised from the right: a loop, not a recursion.
bool Parser::Power() {
    std::vector<int> signs;
    for (;;) {
        int minus = 0;
        SkipSpaces();
        while (Peek() == '-') {
            ++minus;
            ++at_;
            SkipSpaces();
        }
        if (!Primary()) {
            return false;
        }
        signs.push_back(minus);
        SkipSpaces();
        if (Peek() != '^') {
            break;
        }
        ++at_;
    }
    // In 2^-x^2 the counts are 0, 1, 0: x^2 is raised first, then negated, then 2 is raised to it.
    // For -x^2 they are 1, 0, so the minus comes last and covers the whole power.
    for (std::size_t i = signs.size(); i-- > 0;) {
        if (signs[i] % 2 == 1) {
            Emit(Op::Neg, 1);
        }
        if (i > 0) {
            Emit(Op::Pow, 2);
        }
    }
    return true;
}

bool Parser::Primary() {
    SkipSpaces();
    const char c = Peek();
    if (IsDigit(c) || c == '.') {
        return NumberAt();
    }
    if (IsLetter(c)) {
        return Name();
    }
    if (c == '(') {
        const std::size_t open = at_;
        ++at_;
        return Group(open, nullptr);
    }
    return FailOperand();
}

bool Parser::NumberAt() {
    const std::size_t from = at_;
    std::size_t digits = 0;
    while (IsDigit(Peek())) {
        ++at_;
        ++digits;
    }
    if (Peek() == '.') {
        ++at_;
        while (IsDigit(Peek())) {
            ++at_;
            ++digits;
        }
    }
    if (digits == 0) {
        return Fail(ErrorCode::BadNumber, from, std::string(text_.substr(from, at_ - from)));
    }
    // An exponent only where digits follow the e: 2e is 2·e.
    if (Peek() == 'e' || Peek() == 'E') {
        // Looks ahead without moving at_: in 2e+x no digit follows the sign, so the number ends at
        // 2 and the e is read next as the constant.
        std::size_t next = at_ + 1;
        if (next < text_.size() && (text_[next] == '+' || text_[next] == '-')) {
            ++next;
        }
        if (next < text_.size() && IsDigit(text_[next])) {
            at_ = next;
            while (IsDigit(Peek())) {
                ++at_;
            }
        }
    }
    const std::string_view typed = text_.substr(from, at_ - from);
    // Without this test 1.2.3 would be read as the product of 1.2 and .3. The detail includes the
    // second point.
    if (Peek() == '.') {
        return Fail(ErrorCode::BadNumber, from, std::string(text_.substr(from, at_ + 1 - from)));
    }
    const Number number = ReadNumber(typed);
    // Only the double decides: 1e39 is accepted although its float is infinite.
    if (std::isinf(number.value)) {
        return Fail(ErrorCode::NumberTooLarge, from, std::string(typed));
    }
    PushConstant(number.value, number.floatValue);
    return true;
}

bool Parser::Name() {
    const std::size_t from = at_;
    while (IsLetter(Peek()) || IsDigit(Peek())) {
        ++at_;
    }
    const std::string_view name = text_.substr(from, at_ - from);
    // Variables and constants return before any parenthesis is looked for, so x(x+1) goes back to
    // Term and becomes a product.
    if (name == "x") {
        program_.usesX = true;
        PushSlot(kSlotX);
        return true;
    }
    if (name == "r") {
        program_.usesR = true;
        PushSlot(kSlotR);
        return true;
    }
    if (name == "pi") {
        PushConstant(kPiValue, kPiFloat);
        return true;
    }
    if (name == "e") {
        PushConstant(kEValue, kEFloat);
        return true;
    }
    for (const Function& function : kFunctions) {
        if (name == function.name) {
            SkipSpaces();
            if (Peek() != '(') {
                return Fail(ErrorCode::MissingParenthesis, from, std::string(name));
            }
            const std::size_t open = at_;
            ++at_;
            return Group(open, &function, from);
        }
    }
    return Fail(ErrorCode::UnknownName, from, std::string(name));
}

// The values inside parentheses opened at `open`, then their ")": one for a
// group or a one-value function, two separated by a comma for min and max;
// then the function (none for a plain group) applied to them. A wrong count
// of values is told at the function's name, at `nameAt`.
bool Parser::Group(std::size_t open, const Function* function, std::size_t nameAt) {
    // Plain groups and function calls count alike, and this bounds the recursion through Sum.
    if (++depth_ > kMaxNesting) {
        return Fail(ErrorCode::TooDeep, open, "(");
    }
    const int arguments = function == nullptr ? 1 : function->arguments;
    for (int argument = 0; argument < arguments; ++argument) {
        if (!Sum()) {
            return false;
        }
        SkipSpaces();
        if (AtEnd()) {
            return Fail(ErrorCode::UnclosedParenthesis, open, "(");
        }
        const bool last = argument + 1 == arguments;
        const char c = Peek();
        // Catches sin(x, r) at its comma and min(x) at its closing parenthesis. In a plain group a
        // comma falls through to the unexpected character below.
        if (function != nullptr && ((c == ',' && last) || (c == ')' && !last))) {
            return Fail(ErrorCode::WrongArgumentCount, nameAt, std::string(function->name));
        }
        if (c != (last ? ')' : ',')) {
            return FailHere(ErrorCode::UnexpectedCharacter);
        }
        ++at_;
    }
    // Lowered only on success, as a failure ends the parse. Groups side by side, as in (x)(x),
    // reach a depth of 1 each.
    --depth_;
    if (function != nullptr) {
        Emit(function->op, arguments);
    }
    return true;
}

}  // namespace

Compiled CompileFormula(std::string_view text) { return Parser(text).Run(); }

// The views point at string literals and stay valid for the whole run. There is no default label,
// so a compiler can warn when a new code has no key.
std::string_view ErrorKey(ErrorCode code) {
    switch (code) {
        case ErrorCode::None:
            return "none";
        case ErrorCode::Empty:
            return "empty";
        case ErrorCode::TooLong:
            return "too_long";
        case ErrorCode::TooDeep:
            return "too_deep";
        case ErrorCode::InvalidText:
            return "invalid_text";
        case ErrorCode::UnexpectedCharacter:
            return "unexpected_character";
        case ErrorCode::UnknownName:
            return "unknown_name";
        case ErrorCode::MissingOperand:
            return "missing_operand";
        case ErrorCode::UnclosedParenthesis:
            return "unclosed_parenthesis";
        case ErrorCode::UnmatchedParenthesis:
            return "unmatched_parenthesis";
        case ErrorCode::MissingParenthesis:
            return "missing_parenthesis";
        case ErrorCode::WrongArgumentCount:
            return "wrong_argument_count";
        case ErrorCode::BadNumber:
            return "bad_number";
        case ErrorCode::NumberTooLarge:
            return "number_too_large";
    }
    return "none";
}

// Cases that return at once leave out the position; those that break get it added at the end.
std::string Describe(const FormulaError& error) {
    std::string what;
    switch (error.code) {
        case ErrorCode::None:
            return "no error";
        case ErrorCode::Empty:
            return "the formula is empty";
        case ErrorCode::TooLong:
            what = "too long: more than " + std::to_string(kMaxFormulaCharacters) + " characters";
            break;
        case ErrorCode::TooDeep:
            what = "more than " + std::to_string(kMaxNesting) + " parentheses inside each other";
            break;
        case ErrorCode::InvalidText:
            what = "not text";
            break;
        case ErrorCode::UnexpectedCharacter:
            what = "unexpected '" + error.detail + "'";
            break;
        case ErrorCode::UnknownName:
            what = "unknown name '" + error.detail + "'";
            break;
        case ErrorCode::MissingOperand:
            what = error.detail.empty() ? "a value missing at the end"
                                        : "a value missing before '" + error.detail + "'";
            break;
        case ErrorCode::UnclosedParenthesis:
            what = "'(' not closed";
            break;
        case ErrorCode::UnmatchedParenthesis:
            what = "')' without its '('";
            break;
        case ErrorCode::MissingParenthesis:
            what = "'" + error.detail + "' needs '(' after it";
            break;
        case ErrorCode::WrongArgumentCount:
            what = "wrong number of values for '" + error.detail + "'";
            break;
        case ErrorCode::BadNumber:
            what = "bad number '" + error.detail + "'";
            break;
        case ErrorCode::NumberTooLarge:
            what = "number too large '" + error.detail + "'";
            break;
    }
    return what + " at character " + std::to_string(error.position);
}

}  // namespace formula
