#pragma once

#include "app/orbit_picture.h"
#include "maps/iterate.h"
#include "maps/orbit.h"
#include "maps/rate.h"

// One frame of the sweep as the picture shows it: the orbit against its
// steps; the cobweb (the staircase of every n-th value between the curve of
// fⁿ and the diagonal); the histogram of a long orbit (app/histogram.h); or
// the twin's distance from the orbit on a log scale (app/distance.h); from a
// chosen start, with a twin orbit from the next start; or the map's
// renormalisation picture, the same at every rate (app/renormalisation.h).

enum class FrameView { Orbit, Cobweb, Histogram, Distance, Renormalisation };

struct FrameOptions {
    FrameView view = FrameView::Orbit;
    int startThousandths = kDefaultStart;
    bool twin = false;  // a second orbit, from the next thousandth
    // Given by every caller: the desktop program's and the exporter's is the
    // logistic map, the page's its own.
    Map map;
    int cobwebN = 1;  // the cobweb's n: it draws fⁿ, 1 to kLongestIterate (maps/iterate.h)
};

// The orbit of map `map` from the default start, alone: the desktop
// program's first frame and the exporter's.
[[nodiscard]] inline FrameOptions OrbitFrame(const Map& map) {
    return {FrameView::Orbit, kDefaultStart, false, map, 1};
}

// Draws the orbit for `rate` from `start` into the global screen's buffer,
// stepped in the rate's number type F.
template <typename F>
void DrawOrbit(const Map& map, F rate, F start, CColor color);

// Clears the global screen's buffer to the background and draws the frame
// for `rate` with `options`. A sweep frame's rate is drawn in single
// precision, any other in double.
void DrawFrame(Rate rate, const FrameOptions& options);
// The sweep frame of rate `rate`.
void DrawFrame(float rate, const FrameOptions& options);

// How the twin's orbit goes beside the orbit over the 72 steps: the first
// step n (1 to 72) at which they lie more than 0.1 apart, or 0 if none, and
// else how far apart they come at most from step 0 on, how far apart they
// start and end, and whether they end nearer than they start, to the
// thousandth that the words show.
// Distances are in the rate's number type F, widened.
struct TwinSummary {
    int partsAt = 0;
    double largest = 0.0;
    double first = 0.0;
    double last = 0.0;
    bool closer = false;
};
template <typename F>
TwinSummary SummariseTwin(const Map& map, F rate, int startThousandths);
