// libFuzzer's entry: any bytes as a formula, parsed, compiled and run. A
// formula that compiles is run at values inside and outside the maps' boxes,
// in float and double, one value at a time and in lanes; the lanes must give
// the one-value results bit for bit, and the derivatives' f and the slopes'
// f the double value. A refused formula must point inside the text or just
// past it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

#include "formula/derivatives.h"
#include "formula/evaluate.h"
#include "formula/parse.h"
#include "formula/slopes.h"
#include "maps/lanes.h"
#include "support/same_bits.h"

namespace {

constexpr double kValues[] = {0.0,
                              -0.0,
                              0.5,
                              1.0,
                              -1.0,
                              3.7,
                              4.0,
                              1e-300,
                              -2.5,
                              1e300,
                              0.123,
                              1e6,
                              -7.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
constexpr int kCount = sizeof kValues / sizeof kValues[0];

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Every pair (r, x) of kValues, kLanes pairs a vector, against one value at a
// time.
template <typename V, typename F>
void CheckLanes(const formula::Program& program) {
    constexpr int kLanes = sizeof(V) / sizeof(F);
    constexpr int kPairs = kCount * kCount;
    constexpr int kVectors = kPairs / kLanes;
    F rates[kPairs];
    F xs[kPairs];
    for (int i = 0; i < kPairs; ++i) {
        rates[i] = static_cast<F>(kValues[i / kCount]);
        xs[i] = static_cast<F>(kValues[i % kCount]);
    }
    V r[kVectors];
    V x[kVectors];
    std::memcpy(r, rates, sizeof r);
    std::memcpy(x, xs, sizeof x);
    formula::Evaluator<V> lanes(program, kVectors);
    // In place, as the diagram steps its columns.
    lanes.Run(r, x, x, kVectors);
    F out[kPairs];
    std::memcpy(out, x, sizeof out);
    formula::Evaluator<F> one(program);
    for (int i = 0; i < kPairs; ++i) {
        Check(SameBits(out[i], one(rates[i], xs[i])));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const formula::Compiled compiled = formula::CompileFormula(text);
    if (!compiled.program) {
        const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
        });
        Check(compiled.error.code != formula::ErrorCode::None);
        Check(compiled.error.position >= 1 && compiled.error.position <= characters + 1);
        Check(compiled.error.detail.size() <= size);
        Check(!formula::Describe(compiled.error).empty());
        return 0;
    }
    const formula::Program& program = *compiled.program;
    Check(!program.code.empty());
    CheckLanes<Floats, float>(program);
    CheckLanes<Doubles, double>(program);
    formula::Differentiator differentiator(program);
    formula::Evaluator<double> one(program);
    for (const double r : kValues) {
        for (const double x : kValues) {
            Check(SameBits(differentiator.At(r, x).f, one(r, x)));
        }
    }
    // The slopes over every pair in one run, as λ takes them, with f beside
    // them: its bits are the evaluator's.
    constexpr int kPairs = kCount * kCount;
    double rates[kPairs];
    double xs[kPairs];
    for (int i = 0; i < kPairs; ++i) {
        rates[i] = kValues[i / kCount];
        xs[i] = kValues[i % kCount];
    }
    double slopes[kPairs];
    double values[kPairs];
    formula::Slopes(program, kPairs).Run(rates, xs, slopes, kPairs, values);
    for (int i = 0; i < kPairs; ++i) {
        Check(SameBits(values[i], one(rates[i], xs[i])));
    }
    return 0;
}
