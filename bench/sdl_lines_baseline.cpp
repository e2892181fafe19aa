// The same animation drawn with SDL's own renderer calls (SDL_RenderClear and
// SDL_RenderDrawLines), with no pixel buffer: the yardstick that the
// running-program measurement puts beside vantreel. Same window, pacing and
// rate sweep. On exit it prints "frames N seconds S" for the frames it
// presented.

#include <SDL.h>

#include <array>
#include <cstdio>

#include "app/orbit_picture.h"
#include "maps/orbit.h"

int main(int /*argc*/, char* /*argv*/[]) {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) {
        std::printf("Error in SDL_Init : %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Vantreel baseline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenWidth,
                         kScreenHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window == nullptr ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        std::printf("Error in SDL_CreateRenderer : %s\n", SDL_GetError());
        return 1;
    }
    float rate = 0.0F;
    long frames = 0;
    Uint64 firstPresent = 0;
    bool quit = false;
    while (!quit) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        std::array<SDL_Point, kSegments + 1> points{};
        const OrbitPolyline segments = OrbitSegments(Map::Logistic(), rate);
        for (std::size_t k = 0; k < segments.size(); ++k) {
            points[k] = {segments[k].x1, segments[k].y1};
        }
        points.back() = {segments.back().x2, segments.back().y2};
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderDrawLines(renderer, points.data(), static_cast<int>(points.size()));
        SDL_RenderPresent(renderer);
        if (frames++ == 0) {
            firstPresent = SDL_GetTicks64();
        }
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            quit = quit || event.type == SDL_QUIT;
        }
        SDL_Delay(16);
        rate = NextRate(rate);
    }
    std::printf("frames %ld seconds %.3f\n", frames - 1,
                static_cast<double>(SDL_GetTicks64() - firstPresent) / 1000.0);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
