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
        ASSERT_EQ(s.Next().value, rate) << "frame " << k;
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
        EXPECT_EQ(s.Next().value, SweepRate(c.shown)) << "asked for " << c.asked;
        EXPECT_EQ(s.Frame(), c.shown);
        const int after = (c.shown + 1) % kSweepLength;
        EXPECT_EQ(s.Next().value, SweepRate(after));
        EXPECT_EQ(s.Frame(), after);
    }
}

// Asked for before the first frame, the chosen frame is the first one shown.
TEST(Sweep, GoToBeforeTheFirstFrameStartsThere) {
    Sweep s;
    s.GoTo(1915);
    EXPECT_EQ(s.Next().value, SweepRate(1915));
    EXPECT_EQ(s.Frame(), 1915);
}

// A held rate is drawn once, in double precision, as frame kHeld; the sweep
// then goes on from the first frame above it. A sweep frame's own rate is
// that frame, in single precision.
TEST(Sweep, HoldDrawsAnyRateOnceThenPlaysOnFromTheFrameAbove) {
    struct Case {
        double rate;
        int held;   // what Hold returns
        int after;  // the frame drawn after it
    };
    for (const Case c : {Case{3.8318740552, Sweep::kHeld, 1916}, Case{4.0, Sweep::kHeld, 0}, Case{0.0, 0, 1},
                         Case{static_cast<double>(SweepRate(1785)), 1785, 1786},
                         Case{static_cast<double>(SweepRate(1785)) + 1e-9, Sweep::kHeld, 1786}}) {
        SCOPED_TRACE(testing::Message() << "r = " << c.rate);
        Sweep s;
        s.Next();
        EXPECT_EQ(s.Hold(c.rate), c.held);
        const Rate shown = s.Next();
        EXPECT_EQ(shown.value, c.rate);
        EXPECT_EQ(shown.single, c.held != Sweep::kHeld);
        EXPECT_EQ(s.Frame(), c.held);
        EXPECT_EQ(s.Shown(), shown);
        EXPECT_EQ(s.Next().value, SweepRate(c.after));
        EXPECT_EQ(s.Frame(), c.after);
    }
}

}  // namespace
