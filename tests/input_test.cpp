#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "sdl/input.h"
#include "support/dummy_video.h"

namespace {

class InputTest : public DummyVideo {
protected:
    void SetUp() override {
        DummyVideo::SetUp();
        screen.Open("Vantreel", 8, 8);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void PushMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void Push(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

TEST_F(InputTest, StartsAtTheOriginWithoutAQuitRequest) {
    EXPECT_EQ(input.mouseX, 0);
    EXPECT_EQ(input.mouseY, 0);
    EXPECT_FALSE(input.QuitRequested());
}

TEST_F(InputTest, PollOnAnEmptyQueueChangesNothing) {
    EXPECT_FALSE(input.Poll());
    EXPECT_EQ(input.mouseX, 0);
    EXPECT_EQ(input.mouseY, 0);
    EXPECT_FALSE(input.QuitRequested());
}

TEST_F(InputTest, TakesOneEventPerPollSoAQuitBehindMotionWaitsItsTurn) {
    PushMotion(1, 2);
    PushMotion(3, 4);
    PushMotion(5, 6);
    Push(SDL_QUIT);
    for (const auto& [x, y] : {std::pair{1, 2}, std::pair{3, 4}, std::pair{5, 6}}) {
        ASSERT_TRUE(input.Poll());
        EXPECT_EQ(input.mouseX, x);
        EXPECT_EQ(input.mouseY, y);
        EXPECT_FALSE(input.QuitRequested());
    }
    ASSERT_TRUE(input.Poll());
    EXPECT_TRUE(input.QuitRequested());
    EXPECT_FALSE(input.Poll());
}

TEST_F(InputTest, QuitStaysSetAndLaterMotionStillMovesThePointer) {
    Push(SDL_QUIT);
    PushMotion(7, 5);
    Push(SDL_KEYDOWN);
    ASSERT_TRUE(input.Poll());
    ASSERT_TRUE(input.Poll());
    EXPECT_TRUE(input.QuitRequested());
    EXPECT_EQ(input.mouseX, 7);
    EXPECT_EQ(input.mouseY, 5);
    // Other events are taken and dropped.
    ASSERT_TRUE(input.Poll());
    EXPECT_TRUE(input.QuitRequested());
    EXPECT_EQ(input.mouseX, 7);
    EXPECT_EQ(input.mouseY, 5);
    EXPECT_FALSE(input.Poll());
}

TEST_F(InputTest, DelaySleepsAtLeastTheGivenTime) {
    const Uint64 start = SDL_GetTicks64();
    input.Delay(30);
    EXPECT_GE(SDL_GetTicks64() - start, 30U);
}

}  // namespace
