#pragma once

#include <cstdint>

// One pixel in SDL's ARGB8888 layout: a 32-bit word
// (alpha << 24) | (red << 16) | (green << 8) | blue, so that on a
// little-endian host its four bytes are blue, green, red, alpha. Held as one
// word, so that filling a buffer compiles to wide stores.
class CColor {
public:
    // Opaque black.
    constexpr CColor() = default;
    constexpr CColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : word_((std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b) {}
    constexpr explicit CColor(std::uint32_t packed) : word_(packed) {}

    [[nodiscard]] constexpr std::uint32_t Packed() const { return word_; }
    [[nodiscard]] constexpr std::uint8_t Red() const { return Channel(16); }
    [[nodiscard]] constexpr std::uint8_t Green() const { return Channel(8); }
    [[nodiscard]] constexpr std::uint8_t Blue() const { return Channel(0); }
    [[nodiscard]] constexpr std::uint8_t Alpha() const { return Channel(24); }

    friend constexpr bool operator==(CColor a, CColor b) { return a.word_ == b.word_; }
    friend constexpr bool operator!=(CColor a, CColor b) { return !(a == b); }

private:
    [[nodiscard]] constexpr std::uint8_t Channel(int shift) const {
        return static_cast<std::uint8_t>(word_ >> shift);
    }

    std::uint32_t word_ = 0xFF000000U;
};

static_assert(sizeof(CColor) == 4, "a pixel is one 32-bit word");
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the pixel buffer is uploaded as ARGB8888 words; the channel layout assumes a little-endian host"
#endif
