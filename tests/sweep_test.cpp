#include <gtest/gtest.h>

#include "app/sweep.h"
#include "diagram/diagram_view.h"
#include "maps/orbit.h"
#include "maps/rate.h"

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

// A typed map over the built-in ranges plays the built-in sweep; over
// others, kSweepLength equal steps in double precision from r1 to just under
// r2, each its own frame, with frame 2c at the whole diagram's column c.
TEST(FrameRates, FollowTheMapsRangeOfR) {
    const FrameRates builtIn(MapRanges{});
    EXPECT_TRUE(builtIn.Single());
    for (const int frame : {0, 1, 1785, kSweepLength - 1}) {
        EXPECT_EQ(builtIn.At(frame), FrameRate(frame));
        EXPECT_EQ(builtIn.Of(builtIn.At(frame).value), FrameRate(frame));
    }
    EXPECT_FALSE(builtIn.Of(3.5695).single);

    // (the exponential map keeps r from 0 to 4 but not x from 0 to 1)
    for (const MapRanges ranges : {MapRanges{0.0, 3.0, -3.0, 3.0}, MapRanges{-2.0, 2.0, -2.0, 2.0},
                                   MapRanges{0.0, 4.0, 0.0, 6.0}, MapRanges{3.5, 3.6, 0.0, 1.0}}) {
        const FrameRates frames(ranges);
        EXPECT_FALSE(frames.Single());
        EXPECT_EQ(frames.At(0).value, ranges.r1);
        EXPECT_LT(frames.At(kSweepLength - 1).value, ranges.r2);
        EXPECT_EQ(frames.At(kSweepLength), frames.At(0)) << "round the sweep";
        const DiagramView whole{ranges.r1, ranges.r2, ranges.x1, ranges.x2};
        for (int frame = 0; frame < kSweepLength; ++frame) {
            const Rate rate = frames.At(frame);
            ASSERT_FALSE(rate.single);
            ASSERT_TRUE(frames.IsFrame(rate.value)) << frame;
            ASSERT_EQ(frames.Nearest(rate.value), frame);
            ASSERT_EQ(frames.Above(rate.value), frame + 1);
            if (frame % 2 == 0) {
                ASSERT_EQ(rate.value, DiagramColumnRate(whole, frame / 2)) << frame;
            }
        }
        const double between = (frames.At(7).value + frames.At(8).value) / 2;
        EXPECT_FALSE(frames.IsFrame(between));
        EXPECT_EQ(frames.Above(between), 8);
        EXPECT_EQ(frames.Nearest(ranges.r1 - 1.0), 0);
        EXPECT_EQ(frames.Nearest(ranges.r2 + 1.0), kSweepLength - 1);
        EXPECT_EQ(frames.Above(ranges.r2), kSweepLength);
    }
}

// A sweep that follows another map's frames plays them, from the frame it
// was at, and holds a rate between them as before.
TEST(Sweep, FollowsTheFramesOfAnotherMap) {
    const FrameRates frames(MapRanges{0.0, 3.0, -3.0, 3.0});
    Sweep s;
    s.GoTo(1500);
    s.Follow(frames);
    EXPECT_EQ(s.Next(), frames.At(1500));
    EXPECT_EQ(s.Next(), frames.At(1501));
    EXPECT_EQ(s.Hold(frames.At(10).value), 10);
    EXPECT_EQ(s.Next(), frames.At(10));
    const double between = 0.5 * (frames.At(20).value + frames.At(21).value);
    EXPECT_EQ(s.Hold(between), Sweep::kHeld);
    EXPECT_EQ(s.Next(), (Rate{between, false}));
    EXPECT_EQ(s.Next(), frames.At(21));
    s.Follow(FrameRates(MapRanges{}));
    EXPECT_EQ(s.Next(), FrameRate(22));
}
