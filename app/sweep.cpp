#include "app/sweep.h"

Sweep sweep;

float Sweep::Next() {
    const float rate = nextRate_;
    frame_ = next_;
    next_ = (next_ + 1) % kSweepLength;
    nextRate_ = NextRate(nextRate_);
    return rate;
}

void Sweep::GoTo(int frame) {
    next_ = ((frame % kSweepLength) + kSweepLength) % kSweepLength;
    nextRate_ = SweepRate(next_);
}
