#include "app/sweep.h"

Sweep sweep;

Rate Sweep::Next() {
    if (held_) {
        held_ = false;
        frame_ = kHeld;
        shown_ = {heldRate_, false};
        return shown_;
    }
    frame_ = next_;
    next_ = (next_ + 1) % kSweepLength;
    if (!rates_.Single()) {
        shown_ = rates_.At(frame_);
        return shown_;
    }
    const float rate = nextRate_;
    nextRate_ = NextRate(nextRate_);
    shown_ = {static_cast<double>(rate), true};
    return shown_;
}

void Sweep::Follow(const FrameRates& rates) {
    rates_ = rates;
    GoTo(next_);
}

void Sweep::GoTo(int frame) {
    held_ = false;
    next_ = ((frame % kSweepLength) + kSweepLength) % kSweepLength;
    nextRate_ = static_cast<float>(rates_.At(next_).value);
}

int Sweep::Hold(double rate) {
    if (rates_.IsFrame(rate)) {
        const int frame = rates_.Nearest(rate);
        GoTo(frame);
        return frame;
    }
    // Play goes on from the first frame above the rate (frame 0 past the last).
    GoTo(rates_.Above(rate));
    held_ = true;
    heldRate_ = rate;
    return kHeld;
}
