#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formula/program.h"

// The language of a formula f(x) typed for a map:
//
//   sum      := term {("+" | "-") term}
//   term     := power {("*" | "/") power | power-without-sign}
//   power    := {"-"} primary ["^" power]          (right to left; -x^2 is −(x²))
//   primary  := number | "x" | "r" | "pi" | "e" | "(" sum ")"
//             | name "(" sum ")" | ("min" | "max") "(" sum "," sum ")"
//   number   := digits ["." [digits]] [exponent] | "." digits [exponent]
//   exponent := ("e" | "E") ["+" | "-"] digits
//
// with name one of abs sqrt exp log sin cos floor. A term whose next
// operand follows without a sign is a product: 2x, 2 x, r x, 2(x+1) and
// (x)(x) are products, and 1/2x is (1/2)·x. A name is a run of letters and
// digits that starts with a letter, so rx and x2 are unknown names. Spaces,
// tabs and line breaks between tokens are ignored. At most
// kMaxFormulaCharacters characters and kMaxNesting parentheses one inside
// another; the parser recurses only into parentheses.
namespace formula {

constexpr int kMaxFormulaCharacters = 200;
constexpr int kMaxNesting = 32;

enum class ErrorCode {
    None,
    Empty,                 // nothing but spaces
    TooLong,               // more than kMaxFormulaCharacters characters
    TooDeep,               // more than kMaxNesting parentheses inside each other
    InvalidText,           // bytes that are not UTF-8
    UnexpectedCharacter,   // a character the language does not have, or out of place
    UnknownName,           // a name that is no variable, constant or function
    MissingOperand,        // an operator, comma, ")" or the end where a value should be
    UnclosedParenthesis,   // a "(" without its ")"
    UnmatchedParenthesis,  // a ")" without its "("
    MissingParenthesis,    // a function's name without "(" after it
    WrongArgumentCount,    // min or max with one value, another function with two
    BadNumber,             // a number with a second decimal point, or a lone "."
    NumberTooLarge,        // a number beyond double precision's range
};

// What is wrong and where: `position` counts characters (not bytes) from 1;
// the end of the text is its length + 1. `detail` is the offending name,
// character or number as typed, where there is one.
struct FormulaError {
    ErrorCode code = ErrorCode::None;
    int position = 0;
    std::string detail;
};

struct Compiled {
    std::optional<Program> program;  // empty on an error
    FormulaError error;
};

[[nodiscard]] Compiled CompileFormula(std::string_view text);

// A stable name for each code ("unknown_name"), for the word files' keys.
[[nodiscard]] std::string_view ErrorKey(ErrorCode code);
// The message in English: "unknown name 'y' at character 5".
[[nodiscard]] std::string Describe(const FormulaError& error);

}  // namespace formula
