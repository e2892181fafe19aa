// In place of Emscripten's Browser library, which the module links for EGL
// and the swap interval alone: the page runs the program's own frame loop
// (the sleep that Asyncify turns into a yield), never Emscripten's main loop,
// and makes its canvas full screen itself. So no main loop is ever set, no
// callback waits for a new context, and the module sets nothing on the
// factory's object beside what the page gives it.
mergeInto(LibraryManager.library, {
  $Browser__deps: [],
  $Browser__postset: '',
  $Browser: {
    mainLoop: { func: null },
    moduleContextCreatedCallbacks: [],
  },
});
