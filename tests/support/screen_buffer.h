#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "app/offscreen.h"
#include "sdl/color.h"

// An off-screen buffer for a test, with a way to list what was drawn.
class ScreenBuffer : public OffscreenBuffer {
public:
    using OffscreenBuffer::OffscreenBuffer;

    // The (x, y) of every pixel that is not `background`.
    [[nodiscard]] std::set<std::pair<int, int>> PixelsOtherThan(CColor background) const {
        std::set<std::pair<int, int>> found;
        for (std::size_t i = 0; i < Pixels().size(); ++i) {
            if (Pixels()[i] != background) {
                const auto index = static_cast<int>(i);
                found.emplace(index % screen.width, index / screen.width);
            }
        }
        return found;
    }
};
