#pragma once

#include <cstdint>
#include <vector>

#include "sdl/color.h"
#include "sdl/screen.h"

// Gives the global screen a pixel buffer of this object's own for its
// lifetime, with no window and no SDL, so that frames can be drawn off screen.
// The screen must have no buffer of its own meanwhile; it has none after.
class OffscreenBuffer {
public:
    OffscreenBuffer(std::int32_t width, std::int32_t height, CColor fill)
        : pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {
        screen.width = width;
        screen.height = height;
        screen.pixels = pixels_.data();
    }
    ~OffscreenBuffer() {
        screen.width = 0;
        screen.height = 0;
        screen.pixels = nullptr;
    }
    OffscreenBuffer(const OffscreenBuffer&) = delete;
    OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;

    [[nodiscard]] const std::vector<CColor>& Pixels() const { return pixels_; }

private:
    std::vector<CColor> pixels_;
};
