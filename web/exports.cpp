// What the page asks of the program: the frame shown and its rate, the next
// frame to show, what the orbit does there, and the picture's pixels. All of
// it comes from the program's own code, so that the page's words, links and
// saved pictures are exactly what the canvas shows. The web build exports
// each of them by name.

#include <algorithm>
#include <array>

#include "app/orbit.h"
#include "app/orbit_summary.h"
#include "app/sweep.h"
#include "sdl/screen.h"

// The sweep frame on the canvas (the frame loop's last), or -1 before the first.
extern "C" int VantreelFrame() { return sweep.Frame(); }

// The growth rate of sweep frame `frame`, as the frame loop reaches it.
extern "C" float VantreelFrameRate(int frame) { return SweepRate(frame % kSweepLength); }

// Makes `frame` the next frame that the loop draws.
extern "C" void VantreelGoTo(int frame) { sweep.GoTo(frame); }

// What the orbit of sweep frame `frame` does, as floats: the period (1 when it
// settles, 2 to 12 for a cycle, 0 when it does not settle), the number of
// values that follow, then the values. Valid until the next call.
extern "C" const float* VantreelOrbitSummary(int frame) {
    static std::array<float, 2 + kMaxCyclePeriod> words{};
    const OrbitSummary summary = SummariseOrbit(VantreelFrameRate(frame));
    words[0] = static_cast<float>(summary.period);
    words[1] = static_cast<float>(summary.values.size());
    std::copy(summary.values.begin(), summary.values.end(), words.begin() + 2);
    return words.data();
}

// The picture on the canvas: width × height ARGB8888 words, row-major.
extern "C" const CColor* VantreelPixels() { return screen.pixels; }
