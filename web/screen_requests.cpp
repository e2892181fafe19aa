// Full screen and pointer lock as SDL's video driver would ask the browser
// for them: refused. The program never makes its window full screen or the
// mouse relative (the page makes its own element full screen), so SDL never
// asks; but its driver's table of functions links the requests, and with
// them Emscripten's JavaScript to restyle the canvas for full screen and to
// restore it after. These take their place, so that the page leaves it out.

// (Only the web build compiles this file; the host's analysers see it empty.)
#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>

extern "C" {

EMSCRIPTEN_RESULT emscripten_request_fullscreen_strategy(const char* /*target*/,
                                                         EM_BOOL /*deferUntilInEventHandler*/,
                                                         const EmscriptenFullscreenStrategy* /*strategy*/) {
    return EMSCRIPTEN_RESULT_NOT_SUPPORTED;
}

EMSCRIPTEN_RESULT emscripten_exit_fullscreen() { return EMSCRIPTEN_RESULT_NOT_SUPPORTED; }

EMSCRIPTEN_RESULT emscripten_request_pointerlock(const char* /*target*/,
                                                 EM_BOOL /*deferUntilInEventHandler*/) {
    return EMSCRIPTEN_RESULT_NOT_SUPPORTED;
}

EMSCRIPTEN_RESULT emscripten_exit_pointerlock() { return EMSCRIPTEN_RESULT_NOT_SUPPORTED; }

}  // extern "C"

#endif
