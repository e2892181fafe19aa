#pragma once

#include <cstdint>

// Event state (quit request, last pointer position) and the frame sleep.
class CInput {
public:
    std::int32_t mouseX = 0;
    std::int32_t mouseY = 0;
    bool quit = false;  // set by the first quit event, never reset

    // Takes at most one event from SDL's queue; true when it took one.
    bool Poll();
    [[nodiscard]] bool QuitRequested() const { return quit; }
    void Delay(std::uint32_t ms);
};

extern CInput input;
