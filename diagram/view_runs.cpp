#include "diagram/view_runs.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "maps/orbit.h"

std::vector<DiagramRun> ViewDiagramRuns(const Map& map, const DiagramView& view) {
    if (IsWholeDiagram(view)) {
        return WholeDiagramRuns(map);
    }
    std::array<double, kDiagramWidth> rates{};
    for (int column = 0; column < kDiagramWidth; ++column) {
        rates[static_cast<std::size_t>(column)] = DiagramColumnRate(view, column);
    }
    return RunsAt(map, rates.data(), kDiagramWidth);
}

int NearestFrameInView(const FrameRates& rates, const DiagramView& view, double rate) {
    const auto inside = [&rates, &view](int frame) {
        const double r = rates.At(frame).value;
        return r >= view.r1 && r <= view.r2;
    };
    // The nearest frame inside is one of the two frames around `rate`, or,
    // for a rate outside the view, around the view's nearer end: both lie
    // within one frame of the frame nearest that point.
    int best = -1;
    const auto consider = [&](int frame) {
        if (frame < 0 || frame >= kSweepLength || !inside(frame)) {
            return;
        }
        const double distance = std::fabs(rates.At(frame).value - rate);
        if (best < 0 || distance < std::fabs(rates.At(best).value - rate) ||
            (distance == std::fabs(rates.At(best).value - rate) && frame < best)) {
            best = frame;
        }
    };
    const double clamped = std::fmin(std::fmax(rate, view.r1), view.r2);
    const int near = rates.Nearest(clamped);
    for (int frame = near - 1; frame <= near + 1; ++frame) {
        consider(frame);
    }
    return best;
}
