#pragma once

#include "maps/orbit.h"

// The frame loop's place in the rate sweep: which frame comes next, and its
// rate. Frames follow one another, wrapping after the sweep's last; GoTo
// chooses the next one instead (the web page's slider, steps and links).
class Sweep {
public:
    // Moves on to the next frame and returns its rate.
    float Next();
    // Makes `frame` the next frame, taken modulo the sweep's length.
    void GoTo(int frame);
    // The frame that Next last moved to; -1 before the first.
    [[nodiscard]] int Frame() const { return frame_; }

private:
    int frame_ = -1;
    int next_ = 0;
    float nextRate_ = 0.0F;
};

// The frame loop's sweep.
extern Sweep sweep;
