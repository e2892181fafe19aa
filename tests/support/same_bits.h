#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The bits of a float or a double, as an integer.
template <typename F>
auto BitsOfValue(F value) {
    using Integer = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
    Integer bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The same bits, or both NaN (whose payload the targets need not agree on).
template <typename F>
bool SameBits(F a, F b) {
    return (std::isnan(a) && std::isnan(b)) || BitsOfValue(a) == BitsOfValue(b);
}
