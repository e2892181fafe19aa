#include "app/sweep.h"

Sweep sweep;

Rate Sweep::Next() {
    if (held_) {
        held_ = false;
        frame_ = kHeld;
        shown_ = {heldRate_, false};
        return shown_;
    }
    const float rate = nextRate_;
    frame_ = next_;
    next_ = (next_ + 1) % kSweepLength;
    nextRate_ = NextRate(nextRate_);
    shown_ = {static_cast<double>(rate), true};
    return shown_;
}

void Sweep::GoTo(int frame) {
    held_ = false;
    next_ = ((frame % kSweepLength) + kSweepLength) % kSweepLength;
    nextRate_ = SweepRate(next_);
}

int Sweep::Hold(double rate) {
    const Rate chosen = AnyRate(rate);
    if (chosen.single) {
        const int frame = NearestSweepFrame(rate);
        GoTo(frame);
        return frame;
    }
    // Play goes on from the first frame above the rate (frame 0 past the last).
    GoTo(FrameAbove(rate));
    held_ = true;
    heldRate_ = rate;
    return kHeld;
}
