#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/program.h"
#include "support/x_client.h"

// Checks that `window`, which showed sweep frame `first`, is the program's
// 721 × 720 window and that a read-back a moment later shows a later frame
// (fewer than 200 on, so it is the same sweep, running).
inline void ExpectAnimatedWindow(XClient& x, unsigned long window, int first,
                                 std::chrono::milliseconds timeout) {
    int width = 0;
    int height = 0;
    x.Size(window, &width, &height);
    EXPECT_EQ(width, 721);
    EXPECT_EQ(height, 720);

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int later = WaitForSweepFrame(x, window, timeout);
    ASSERT_GE(later, 0) << "the window stopped showing frames of the sweep";
    const int advanced = SweepCounter(first).Advance(later);
    EXPECT_GT(advanced, 0) << "frames " << first << " then " << later;
    EXPECT_LT(advanced, 200) << "frames " << first << " then " << later;
}
