#include "app/animation.h"

#include "app/frame.h"
#include "app/orbit_picture.h"
#include "app/sweep.h"
#include "sdl/input.h"
#include "sdl/screen.h"

namespace {

constexpr const char* kTitle = "Vantreel";
constexpr unsigned kFrameDelayMs = 16;

}  // namespace

FrameOptions loopPicture = OrbitFrame(Map::Logistic());

int RunAnimation() {
    screen.Open(kTitle, kScreenWidth, kScreenHeight);
    screen.CreateBuffer();
    while (!input.QuitRequested()) {
        DrawFrame(sweep.Next(), loopPicture);
        screen.Present();
        // Drain the queue so that a close request is never stuck behind a
        // backlog of pointer motion.
        while (input.Poll()) {
        }
        input.Delay(kFrameDelayMs);
    }
    screen.Close();
    return 0;
}
