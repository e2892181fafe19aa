#pragma once

#include "maps/orbit.h"
#include "maps/rate.h"

// The frame loop's place in the rate sweep: which frame comes next, and its
// rate. Frames follow one another, wrapping after the sweep's last; GoTo
// chooses the next one instead (the web page's slider, steps and links), and
// Hold a rate between the sweep's frames, drawn once in double precision
// (the page's typed r, a deep view's column), after which the sweep goes on
// from the first frame above it. Its frames are those of the loop's map
// (FrameRates), the built-in sweep's until another is chosen.
class Sweep {
public:
    // Frame() while the frame drawn is a held rate's.
    static constexpr int kHeld = kSweepLength;

    // Moves on to the next frame and returns its rate.
    Rate Next();
    // Makes `frame` the next frame, taken modulo the sweep's length.
    void GoTo(int frame);
    // Makes `rate` the next frame's: a sweep frame's rate is that frame, any
    // other is held. Returns the frame, or kHeld.
    int Hold(double rate);
    // Makes the frames those of `rates`, the next frame staying.
    void Follow(const FrameRates& rates);
    // The frame that Next last moved to: -1 before the first, kHeld for a
    // held rate.
    [[nodiscard]] int Frame() const { return frame_; }
    // The rate that Next last returned.
    [[nodiscard]] Rate Shown() const { return shown_; }

private:
    FrameRates rates_{MapRanges{}};
    int frame_ = -1;
    int next_ = 0;
    float nextRate_ = 0.0F;
    bool held_ = false;
    double heldRate_ = 0.0;
    Rate shown_;
};

// The frame loop's sweep.
extern Sweep sweep;
