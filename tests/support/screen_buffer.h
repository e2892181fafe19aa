#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "sdl/color.h"
#include "sdl/screen.h"

// Installs a buffer of its own as the global screen's pixels for the length of
// a test, so that drawing code can run without SDL; restores the screen after.
class ScreenBuffer {
public:
    ScreenBuffer(std::int32_t w, std::int32_t h, CColor fill) : buffer_(Size(w, h), fill) {
        screen.width = w;
        screen.height = h;
        screen.pixels = buffer_.data();
    }
    ~ScreenBuffer() {
        screen.width = 0;
        screen.height = 0;
        screen.pixels = nullptr;
    }
    ScreenBuffer(const ScreenBuffer&) = delete;
    ScreenBuffer& operator=(const ScreenBuffer&) = delete;

    [[nodiscard]] const std::vector<CColor>& Pixels() const { return buffer_; }

    // The (x, y) of every pixel that is not `background`.
    [[nodiscard]] std::set<std::pair<int, int>> PixelsOtherThan(CColor background) const {
        std::set<std::pair<int, int>> found;
        for (std::size_t i = 0; i < buffer_.size(); ++i) {
            if (buffer_[i] != background) {
                const auto index = static_cast<int>(i);
                found.emplace(index % screen.width, index / screen.width);
            }
        }
        return found;
    }

private:
    static std::size_t Size(std::int32_t w, std::int32_t h) {
        return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    }
    std::vector<CColor> buffer_;
};
