#pragma once

#include <cstdint>
#include <cstring>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

// Vectors of 16 bytes in the compilers' own vector extension (GCC and Clang):
// SSE2 on x86-64, WebAssembly SIMD with -msimd128, NEON on Arm. Lane by lane
// they round exactly as the scalar code does; nothing here fuses a multiply
// with an add.
using Floats = float __attribute__((vector_size(16)));
using Doubles = double __attribute__((vector_size(16)));
using Bits = std::uint64_t __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));

constexpr int kFloatLanes = 4;
constexpr int kDoubleLanes = 2;

// Lanes 2·half and 2·half + 1 of `x`, widened to double.
template <int half>
[[nodiscard]] inline Doubles Widen(Floats x) {
    return __builtin_convertvector(__builtin_shufflevector(x, x, 2 * half, 2 * half + 1), Doubles);
}

// The lanes of `low`, then those of `high`, truncated to integers; each must
// fit in one. (Clang would convert the WebAssembly lanes one at a time.)
[[nodiscard]] inline Ints Truncate(Doubles low, Doubles high) {
#if defined(__wasm_simd128__)
    return reinterpret_cast<Ints>(
        wasm_i32x4_shuffle(wasm_i32x4_trunc_sat_f64x2_zero(reinterpret_cast<v128_t>(low)),
                           wasm_i32x4_trunc_sat_f64x2_zero(reinterpret_cast<v128_t>(high)), 0, 1, 4, 5));
#else
    using Pair = std::int32_t __attribute__((vector_size(8)));
    return __builtin_shufflevector(__builtin_convertvector(low, Pair), __builtin_convertvector(high, Pair), 0,
                                   1, 2, 3);
#endif
}

template <typename To, typename From>
[[nodiscard]] inline To BitsOf(From from) {
    static_assert(sizeof(To) == sizeof(From), "a reinterpretation of the same bytes");
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Lane by lane, `mask` (all ones or all zeros, as comparisons give) ? a : b.
[[nodiscard]] inline Doubles Select(Bits mask, Doubles a, Doubles b) {
    return BitsOf<Doubles>((mask & BitsOf<Bits>(a)) | (~mask & BitsOf<Bits>(b)));
}
[[nodiscard]] inline Floats Select(Ints mask, Floats a, Floats b) {
    return BitsOf<Floats>((mask & BitsOf<Ints>(a)) | (~mask & BitsOf<Ints>(b)));
}

// The lesser of `a` and `b`, for one value and for each lane, so that a map's
// step is written once for both.
[[nodiscard]] inline float Lesser(float a, float b) { return a <= b ? a : b; }
[[nodiscard]] inline double Lesser(double a, double b) { return a <= b ? a : b; }
[[nodiscard]] inline Floats Lesser(Floats a, Floats b) { return Select(BitsOf<Ints>(a <= b), a, b); }
[[nodiscard]] inline Doubles Lesser(Doubles a, Doubles b) { return Select(BitsOf<Bits>(a <= b), a, b); }
