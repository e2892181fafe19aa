#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "sdl/input.h"
#include "sdl/screen.h"

// Runs SDL on its window-less "dummy" video driver with the "software"
// renderer, and leaves the global screen and input as new after each test.
class DummyVideo : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        input = CInput{};
    }
    void TearDown() override {
        if (screen.renderer != nullptr) {
            screen.Close();
        }
        input = CInput{};
    }
};
