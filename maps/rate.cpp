#include "maps/rate.h"

#include "maps/orbit.h"

Rate FrameRate(int frame) { return {static_cast<double>(SweepRate(frame)), true}; }

Rate AnyRate(double value) {
    const int frame = NearestSweepFrame(value);
    return {value, static_cast<double>(SweepRate(frame)) == value};
}
