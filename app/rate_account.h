#pragma once

#include "app/distance.h"
#include "app/frame.h"
#include "app/histogram.h"
#include "app/orbit_account.h"
#include "diagram/landmarks.h"
#include "diagram/long_run.h"
#include "diagram/lyapunov.h"
#include "maps/rate.h"

// The one account of the rate shown, from which every sentence, table row
// and number about it is written: the long run from the orbit's start (its
// kind, cycle and λ), what the 72 steps shown do, how chaotic it is and,
// near λ = 0, which landmark it is near, how the twin goes beside it, how
// their distance changes, and what the histogram counts. Each part reads the
// same long run, so that no sentence judges the orbit on its own.
struct RateAccount {
    Map map;
    Rate rate;
    int startThousandths = kDefaultStart;
    LongRun run;
    OrbitAccount orbit;
    LyapunovSummary lyapunov;
    Landmark landmark;  // named only where λ is within kLyapunovEdge of 0
    TwinSummary twin;
    DistanceSummary distance;
    HistogramSummary histogram;
};

// The account of map `map` at `rate` from start `startThousandths`: a
// sweep frame's in single precision, as its frame is drawn, any other rate's
// in double.
[[nodiscard]] RateAccount AccountOf(const Map& map, Rate rate, int startThousandths);
