/*
 * Shows a software pixel buffer in an SDL window through one texture. Open comes first, as it sets
 * the size and renderer that CreateBuffer needs; Clear and Present then serve the frames until
 * Close. A null pixels pointer marks that there is no buffer and selects the path in all three.
 */
#include "sdl/screen.h"

#include <algorithm>
#include <cstring>

#include "sdl/csdl.h"

CScreen screen;

void CScreen::Open(const char* title, int w, int h) {
    sdl.Init(SDL_INIT_TIMER | SDL_INIT_VIDEO);
    width = w;
    height = h;
    window = sdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                              SDL_WINDOW_SHOWN);
    // No vsync: frames are paced by the caller's fixed sleep.
    renderer = sdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

void CScreen::CreateBuffer() {
    texture = sdl.CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels = new CColor[count];
    // A new buffer is transparent black (all bytes 0), not the default opaque black.
    std::memset(static_cast<void*>(pixels), 0, count * sizeof(CColor));
}

void CScreen::Clear(CColor color) {
    if (pixels == nullptr) {
        sdl.SetRenderDrawColor(renderer, color.Red(), color.Green(), color.Blue(), color.Alpha());
        sdl.RenderClear(renderer);
        return;
    }
    // A negative size would turn into a huge count when cast to size_t.
    if (width > 0 && height > 0) {
        std::fill_n(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color);
    }
}

void CScreen::Present() {
    if (pixels != nullptr) {
        // The pitch is in bytes: a row of 320 pixels takes 1280.
        sdl.UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(CColor)));
        sdl.RenderCopy(renderer, texture, nullptr, nullptr);
    }
    sdl.RenderPresent(renderer);
}

void CScreen::Close() {
    if (pixels != nullptr) {
        delete[] pixels;
        pixels = nullptr;
        // Must precede the renderer's end, because SDL frees a renderer's textures along with it.
        sdl.DestroyTexture(texture);
        texture = nullptr;
    }
    sdl.DestroyRenderer(renderer);
    renderer = nullptr;
    sdl.DestroyWindow(window);
    window = nullptr;
    sdl.Quit();
}
