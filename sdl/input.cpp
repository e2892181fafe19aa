/*
 * Turns SDL events into plain fields, one per Poll, so a caller empties the queue by repeating
 * Poll until it returns false.
 */
#include "sdl/input.h"

#include "sdl/csdl.h"

CInput input;

bool CInput::Poll() {
    SDL_Event event;
    if (sdl.PollEvent(&event) == 0) {
        return false;
    }
    switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEMOTION:
            mouseX = event.motion.x;
            mouseY = event.motion.y;
            break;
        default:
            break;  // taken from the queue and dropped
    }
    return true;
}

void CInput::Delay(std::uint32_t ms) { sdl.Delay(ms); }
