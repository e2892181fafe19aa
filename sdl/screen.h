#pragma once

#include <cstdint>

#include "sdl/color.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The window, its renderer, and the software pixel buffer that all drawing
// goes into. Without a buffer, Clear and Present work on the renderer alone.
class CScreen {
public:
    std::int32_t width = 0;
    std::int32_t height = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    CColor* pixels = nullptr;  // width × height, row-major; owned from CreateBuffer to Close

    CScreen() = default;
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // Initialises SDL's timer and video and creates the shown window and an
    // accelerated renderer.
    void Open(const char* title, int w, int h);
    // Creates the static ARGB8888 texture and the pixel buffer, all bytes 0.
    void CreateBuffer();
    void Clear(CColor color);
    // Uploads the buffer (if any), copies it over the window and presents.
    void Present();
    // Releases buffer, texture, renderer and window in that order; quits SDL.
    void Close();

    // No bounds checks: callers keep 0 <= x < width, 0 <= y < height.
    [[nodiscard]] std::int32_t PixelIndex(std::int32_t x, std::int32_t y) const { return x + y * width; }
    void SetPixel(std::int32_t x, std::int32_t y, CColor color) { pixels[PixelIndex(x, y)] = color; }
    [[nodiscard]] CColor GetPixel(std::int32_t x, std::int32_t y) const { return pixels[PixelIndex(x, y)]; }
};

extern CScreen screen;
