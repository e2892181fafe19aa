#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "sdl/screen.h"
#include "support/dummy_video.h"

namespace {

constexpr int kWidth = 10;
constexpr int kHeight = 6;

class ScreenTest : public DummyVideo {};

// The render target's colour at (x, y), packed as ARGB8888.
std::uint32_t RenderedPixel(int x, int y) {
    std::uint32_t pixel = 0;
    const SDL_Rect rect{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(screen.renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0)
        << SDL_GetError();
    return pixel;
}

// The renderer's draw colour, packed as RGBA.
std::uint32_t DrawColor() {
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    EXPECT_EQ(SDL_GetRenderDrawColor(screen.renderer, &r, &g, &b, &a), 0) << SDL_GetError();
    return (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | a;
}

TEST(Color, PacksAsArgbAndLaysOutItsBytesBlueGreenRedAlpha) {
    const CColor c(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(c.Packed(), 0x78123456U);
    EXPECT_EQ(CColor(0x78123456U), c);
    EXPECT_EQ(c.Red(), 0x12);
    EXPECT_EQ(c.Green(), 0x34);
    EXPECT_EQ(c.Blue(), 0x56);
    EXPECT_EQ(c.Alpha(), 0x78);
    unsigned char bytes[4] = {};
    std::memcpy(bytes, &c, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x56);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(bytes[2], 0x12);
    EXPECT_EQ(bytes[3], 0x78);
    EXPECT_EQ(CColor().Packed(), 0xFF000000U) << "a default pixel is opaque black";
}

TEST_F(ScreenTest, OpenInitialisesSdlAndMakesTheWindowAndRenderer) {
    screen.Open("Vantreel", kWidth, kHeight);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_VIDEO), SDL_INIT_TIMER | SDL_INIT_VIDEO);
    ASSERT_NE(screen.window, nullptr);
    ASSERT_NE(screen.renderer, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(screen.window), "Vantreel");
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(screen.window, &w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(screen.pixels, nullptr);
}

TEST_F(ScreenTest, ANewBufferIsTransparentBlackAndMatchesTheTexture) {
    screen.Open("Vantreel", kWidth, kHeight);
    screen.CreateBuffer();
    ASSERT_NE(screen.pixels, nullptr);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_EQ(screen.GetPixel(x, y).Packed(), 0U) << x << "," << y;
        }
    }
    Uint32 format = 0;
    int access = -1;
    int w = 0;
    int h = 0;
    ASSERT_EQ(SDL_QueryTexture(screen.texture, &format, &access, &w, &h), 0);
    EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_EQ(access, SDL_TEXTUREACCESS_STATIC);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
}

TEST_F(ScreenTest, PixelsAreAddressedRowMajor) {
    screen.Open("Vantreel", kWidth, kHeight);
    screen.CreateBuffer();
    EXPECT_EQ(screen.PixelIndex(3, 2), 23);
    const CColor c(1, 2, 3, 4);
    screen.SetPixel(3, 2, c);
    EXPECT_EQ(screen.GetPixel(3, 2), c);
    EXPECT_EQ(screen.pixels[23], c);
    EXPECT_EQ(screen.GetPixel(2, 3).Packed(), 0U);
}

TEST_F(ScreenTest, ClearWithoutABufferClearsTheRendererInTheColour) {
    screen.Open("Vantreel", kWidth, kHeight);
    screen.Clear(CColor(0x12, 0x34, 0x56, 0xFF));
    EXPECT_EQ(DrawColor(), 0x123456FFU);
    EXPECT_EQ(RenderedPixel(0, 0), 0xFF123456U);
    EXPECT_EQ(RenderedPixel(kWidth - 1, kHeight - 1), 0xFF123456U);
    // Present without a buffer shows the render target as it is.
    screen.Present();
    EXPECT_EQ(RenderedPixel(kWidth / 2, kHeight / 2), 0xFF123456U);
}

TEST_F(ScreenTest, ClearWithABufferWritesOnlyTheBuffer) {
    screen.Open("Vantreel", kWidth, kHeight);
    screen.Clear(CColor(0, 0, 255, 255));  // the renderer's target: blue
    screen.CreateBuffer();
    const CColor color(0x12, 0x34, 0x56, 0x78);
    screen.Clear(color);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        ASSERT_EQ(screen.pixels[i], color) << i;
    }
    EXPECT_EQ(DrawColor(), 0x0000FFFFU);
    EXPECT_EQ(RenderedPixel(0, 0), 0xFF0000FFU);
}

TEST_F(ScreenTest, PresentShowsTheBufferPixelForPixel) {
    screen.Open("Vantreel", kWidth, kHeight);
    screen.CreateBuffer();
    screen.Clear(CColor(0, 0, 0, 255));
    screen.SetPixel(0, 0, CColor(255, 0, 0, 255));
    screen.SetPixel(kWidth - 1, 0, CColor(0, 255, 0, 255));
    screen.SetPixel(3, kHeight - 1, CColor(0, 0, 255, 255));
    screen.Present();
    EXPECT_EQ(RenderedPixel(0, 0), 0xFFFF0000U);
    EXPECT_EQ(RenderedPixel(kWidth - 1, 0), 0xFF00FF00U);
    EXPECT_EQ(RenderedPixel(3, kHeight - 1), 0xFF0000FFU);
    EXPECT_EQ(RenderedPixel(1, 1), 0xFF000000U);
}

TEST_F(ScreenTest, CloseReleasesEverythingWithOrWithoutABuffer) {
    for (const bool withBuffer : {false, true}) {
        screen.Open("Vantreel", kWidth, kHeight);
        const Uint32 windowId = SDL_GetWindowID(screen.window);
        if (withBuffer) {
            screen.CreateBuffer();
        }
        screen.Close();
        EXPECT_EQ(screen.pixels, nullptr) << withBuffer;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0U) << withBuffer;
        EXPECT_EQ(SDL_GetWindowFromID(windowId), nullptr) << withBuffer;
    }
}

}  // namespace
