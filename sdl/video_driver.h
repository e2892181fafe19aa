#pragma once

// True when SDL came up on a video driver that shows no window ("offscreen"
// or "dummy") without `requested`, SDL's comma-separated SDL_VIDEODRIVER list,
// naming it. Either argument may be null.
bool IsHeadlessFallback(const char* current, const char* requested);
