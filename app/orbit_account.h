#pragma once

#include <vector>

#include "diagram/long_run.h"
#include "maps/orbit.h"

// What the sentence under the pictures says of the orbit drawn for a rate:
// what its 72 steps shown do (SummariseOrbit), never contradicting what it
// does in the long run (LongRunAt from the same start), which the diagram's
// table, the histogram and the numbers give. Where the two differ, the long
// run is told, and that the steps shown do not yet reveal it.
struct OrbitAccount {
    enum class Says {
        Settles,       // the steps shown settle where the long run does: `values` holds its value
        Cycle,         // the steps shown cycle through the long run's `period` values, ascending in `values`
        Unsettled,     // chaos: `values` holds the least and greatest of x61 ... x72
        SettlesLater,  // the long run settles, on `values`[0], more slowly than the steps shown
        CycleLater,    // the long run cycles through `period` values, from `values`[0] to `values`[1]
        Lingers,       // chaos, though the steps shown come near a cycle of `period` values
        DiesOut,       // x falls to 0: `values` holds x72
        CreepsOut,     // x falls to 0 only slowly, near the border where it begins to survive
        Lands,         // lands exactly on the repelling fixed point `values`[0] at step `period`, and stays
        LongCycle,     // a cycle of more than kDiagramLongestCycle values, from `values`[0] to `values`[1]
    };
    Says says = Says::Unsettled;
    int period = 0;
    std::vector<double> values;  // in the rate's number type, widened
    // The step (1 to 72) at which the orbit shown leaves the map's x range or
    // stops being a finite number, and is drawn no further; 0 if it stays.
    int leftAt = 0;
};

// The account of the orbit from `start` at `rate`, whose long run is `run`,
// in the rate's number type F.
template <typename F>
[[nodiscard]] OrbitAccount TellOrbit(F rate, F start, const Map& map, const LongRun& run);
