/*
 * Finds which frame of the logistic sweep a read-back shows by replaying the sweep and redrawing
 * candidates off screen. A cheap test of the orbit's joints rules frames out before the full
 * drawing and the pixel-by-pixel comparison.
 */
#include "support/sweep_frames.h"
#include "app/orbit_picture.h"

#include "app/frame.h"
#include "maps/orbit.h"
#include "support/screen_buffer.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

std::size_t Index(int x, int y) {
    return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * kScreenWidth;
}

// Alpha is masked off the drawn pixel only, so a word of `rgb` with a non-zero top byte never
// matches. `rgb` must hold at least as many words as `frame`.
bool Equal(const std::vector<CColor>& frame, const std::vector<std::uint32_t>& rgb) {
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if ((frame[i].Packed() & 0xFFFFFFU) != rgb[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

int MatchSweepFrame(const std::vector<std::uint32_t>& rgb, int first) {
    if (rgb.size() != static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
        return -1;
    }
    ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBackgroundColor);
    float rate = 0.0F;
    // Each rate comes from the one before, so frames below `first` are skipped but still step
    // `rate`.
    for (int index = 0; index < kSweepLength; ++index, rate = NextRate(rate)) {
        if (index < first) {
            continue;
        }
        // Every segment's end points are drawn, so a frame whose joints are not
        // all white cannot match; only the rest get drawn in full.
        bool jointsWhite = true;
        for (const Segment& s : OrbitSegments(Map::Logistic(), rate)) {
            jointsWhite = jointsWhite && rgb[Index(s.x1, s.y1)] == kWhite && rgb[Index(s.x2, s.y2)] == kWhite;
        }
        if (!jointsWhite) {
            continue;
        }
        DrawFrame(rate, OrbitFrame(Map::Logistic()));
        if (Equal(buffer.Pixels(), rgb)) {
            return index;
        }
    }
    return -1;
}
