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

int NearestFrameInView(const DiagramView& view, double rate) {
    const auto inside = [&view](int frame) {
        const auto r = static_cast<double>(SweepRate(frame));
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
        const double distance = std::fabs(static_cast<double>(SweepRate(frame)) - rate);
        if (best < 0 || distance < std::fabs(static_cast<double>(SweepRate(best)) - rate) ||
            (distance == std::fabs(static_cast<double>(SweepRate(best)) - rate) && frame < best)) {
            best = frame;
        }
    };
    const double clamped = std::fmin(std::fmax(rate, view.r1), view.r2);
    const int near = NearestSweepFrame(clamped);
    for (int frame = near - 1; frame <= near + 1; ++frame) {
        consider(frame);
    }
    return best;
}
