#include <gtest/gtest.h>

#include "app/sweep.h"
#include "maps/orbit.h"

namespace {

// Two whole sweeps without a jump: frame k has the k-th rate, and after the
// last frame the sweep starts again at frame 0 and rate 0.
TEST(Sweep, StepsThroughTheRatesAndWrapsAfterTheLastFrame) {
    Sweep s;
    EXPECT_EQ(s.Frame(), -1);
    float rate = 0.0F;
    for (int k = 0; k < 2 * kSweepLength; ++k) {
        ASSERT_EQ(s.Next(), rate) << "frame " << k;
        ASSERT_EQ(s.Frame(), k % kSweepLength);
        rate = NextRate(rate);
    }
}

// GoTo chooses the next frame; the frames after it follow as usual, and
// frames outside the sweep are taken modulo its length.
TEST(Sweep, GoToMakesTheChosenFrameTheNextOne) {
    struct Case {
        int asked;
        int shown;
    };
    for (const Case c :
         {Case{1785, 1785}, Case{0, 0}, Case{kSweepLength - 1, kSweepLength - 1}, Case{kSweepLength, 0},
          Case{-1, kSweepLength - 1}, Case{-2 * kSweepLength - 3, 1997}}) {
        Sweep s;
        s.Next();
        s.Next();
        s.GoTo(c.asked);
        EXPECT_EQ(s.Frame(), 1) << "GoTo changed the frame already shown";
        EXPECT_EQ(s.Next(), SweepRate(c.shown)) << "asked for " << c.asked;
        EXPECT_EQ(s.Frame(), c.shown);
        const int after = (c.shown + 1) % kSweepLength;
        EXPECT_EQ(s.Next(), SweepRate(after));
        EXPECT_EQ(s.Frame(), after);
    }
}

// Asked for before the first frame, the chosen frame is the first one shown.
TEST(Sweep, GoToBeforeTheFirstFrameStartsThere) {
    Sweep s;
    s.GoTo(1915);
    EXPECT_EQ(s.Next(), SweepRate(1915));
    EXPECT_EQ(s.Frame(), 1915);
}

}  // namespace
