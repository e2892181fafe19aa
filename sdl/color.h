#pragma once

#include <cstdint>

// One pixel: four 8-bit channels laid out blue, green, red, alpha, so that the
// four bytes read as a little-endian 32-bit word are SDL's ARGB8888 layout.
struct CColor {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t alpha = 255;

    constexpr CColor() = default;
    constexpr CColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : blue(b), green(g), red(r), alpha(a) {}
    constexpr explicit CColor(std::uint32_t packed)
        : blue(static_cast<std::uint8_t>(packed)),
          green(static_cast<std::uint8_t>(packed >> 8)),
          red(static_cast<std::uint8_t>(packed >> 16)),
          alpha(static_cast<std::uint8_t>(packed >> 24)) {}

    // (alpha << 24) | (red << 16) | (green << 8) | blue
    [[nodiscard]] constexpr std::uint32_t Packed() const {
        return (std::uint32_t{alpha} << 24) | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) |
               std::uint32_t{blue};
    }

    friend constexpr bool operator==(CColor a, CColor b) { return a.Packed() == b.Packed(); }
    friend constexpr bool operator!=(CColor a, CColor b) { return !(a == b); }
};

static_assert(sizeof(CColor) == 4, "a pixel is one 32-bit word");
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the pixel buffer is uploaded as ARGB8888 words; the channel layout assumes a little-endian host"
#endif
