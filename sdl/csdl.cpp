#include "sdl/csdl.h"

#include <cstdio>
#include <cstdlib>

#include "sdl/video_driver.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

// The frame sleep in the browser hands control back to the page until the
// page wakes the program: after `ms`, and only while the page plays, so that
// a paused or hidden page runs no frame and no timer. A page that does not
// say how to sleep gets a plain timer. The name is quoted so that the glue's
// minifier keeps it. (Not formatted as C++, which would break the JavaScript.)
// clang-format off
EM_ASYNC_JS(void, SleepInPage, (unsigned ms), {
    const sleep = Module['vantreelSleep'];
    await (sleep ? sleep(ms) : new Promise((wake) => setTimeout(wake, ms)));
});
// clang-format on

// For a page that gives up a program held in its sleep (its graphics context
// was lost) and starts another: the old one stops taking the page's events.
extern "C" EMSCRIPTEN_KEEPALIVE void VantreelStopListening() {
    emscripten_html5_remove_all_event_listeners();
}
#endif

CSDL sdl;

void CSDL::Init(Uint32 flags) {
#ifdef __EMSCRIPTEN__
    // In the browser only Delay yields (see there); SDL would otherwise also
    // yield inside its buffer swap, deep under function pointers.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    // SDL takes keys only on the canvas, which never has the focus: the
    // program ignores keys, and the page keeps Tab, Space and the arrows.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
    if (SDL_Init(flags) != 0) {
        Fatal("CSDL::Init");
    }
    // SDL quietly falls back to a driver that shows nothing when there is no
    // display; running invisibly forever is worse than saying so.
    if ((flags & SDL_INIT_VIDEO) != 0 &&
        IsHeadlessFallback(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        SDL_SetError("no display found (set DISPLAY or WAYLAND_DISPLAY to a running display server)");
        Fatal("CSDL::Init");
    }
}

SDL_Window* CSDL::CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    SDL_Window* window = SDL_CreateWindow(title, x, y, w, h, flags);
    if (window == nullptr) {
        Fatal("CSDL::CreateWindow");
    }
    return window;
}

void CSDL::DestroyWindow(SDL_Window* window) { SDL_DestroyWindow(window); }

SDL_Renderer* CSDL::CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags);
    if (renderer == nullptr) {
        Fatal("CSDL::CreateRenderer");
    }
    return renderer;
}

void CSDL::DestroyRenderer(SDL_Renderer* renderer) { SDL_DestroyRenderer(renderer); }

void CSDL::Quit() { SDL_Quit(); }

void CSDL::Delay(Uint32 ms) {
#ifdef __EMSCRIPTEN__
    // Sleeping in the browser means handing control back to it, so that it
    // shows the frame and delivers events; Asyncify resumes the loop after.
    SleepInPage(ms);
#else
    SDL_Delay(ms);
#endif
}

int CSDL::PollEvent(SDL_Event* event) { return SDL_PollEvent(event); }

void CSDL::SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (SDL_SetRenderDrawColor(renderer, r, g, b, a) != 0) {
        Fatal("CSDL::SetRenderDrawColor");
    }
}

void CSDL::RenderClear(SDL_Renderer* renderer) {
    if (SDL_RenderClear(renderer) != 0) {
        Fatal("CSDL::RenderClear");
    }
}

void CSDL::RenderPresent(SDL_Renderer* renderer) { SDL_RenderPresent(renderer); }

SDL_Texture* CSDL::CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
    if (texture == nullptr) {
        Fatal("CSDL::CreateTexture");
    }
    return texture;
}

void CSDL::UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    if (SDL_UpdateTexture(texture, rect, pixels, pitch) != 0) {
        Fatal("CSDL::UpdateTexture");
    }
}

void CSDL::DestroyTexture(SDL_Texture* texture) { SDL_DestroyTexture(texture); }

void CSDL::RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                      const SDL_Rect* dst) {
    if (SDL_RenderCopy(renderer, texture, src, dst) != 0) {
        Fatal("CSDL::RenderCopy");
    }
}

void CSDL::Fatal(const char* name) {
    std::printf("Error in %s : %s\n", name, SDL_GetError());
    std::exit(1);  // flushes standard output
}
