#include "app/animation.h"
#include "sdl/main_entry.h"

// Takes no options: any arguments are ignored.
int main(int /*argc*/, char* /*argv*/[]) { return RunAnimation(); }
