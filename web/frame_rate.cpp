// The growth rate of a frame of the sweep, for the page's readout: stepped
// with the program's own NextRate, so that the page names exactly the rate
// that the frame on the canvas was drawn with.

#include "app/orbit.h"

// `frame` counts the frames shown since the program started; frame 0 has rate 0.
extern "C" float VantreelFrameRate(int frame) {
    float rate = 0.0F;
    for (int k = 0; k < frame % kSweepLength; ++k) {
        rate = NextRate(rate);
    }
    return rate;
}
