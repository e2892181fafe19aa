#pragma once

// SDL's entry-point convention: on platforms where SDL supplies the real entry
// point, this renames the program's main(argc, argv) so that SDL can call it.
#include <SDL_main.h>
