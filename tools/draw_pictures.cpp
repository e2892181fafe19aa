// Draws the README's pictures and the icons' source with the program's own
// code, off screen, as binary PPM files in FOLDER:
//
// Usage: draw_pictures FOLDER
//
// - orbit-and-map.ppm: the orbit at r = 3.57 beside the whole diagram of every r
//   with its strip of λ, as the page shows them on a wide screen;
// - cobweb-twin.ppm: the cobweb at r = 3.8 with the twin from 0.501;
// - screenshot.ppm: the window's frame at r = 3.57;
// - icon.ppm: its frame at r = 2.9, an orbit spiralling into its fixed point,
//   from which the icons are cut;
// - universality.ppm: the logistic, sine and quartic maps' diagrams from
//   r = 2.8 to 4, side by side;
// - histogram.ppm: the histogram at r = 3.998, with the arcsine density;
// - cobweb-f3.ppm: the cobweb of f³ at r = 3.828, just below 1 + √8, where
//   f³ comes down almost to the diagonal;
// - distance.ppm: the twin's distance at r = 3.8 on its log scale, with the
//   line that λ predicts.
// - renormalisation.ppm: the logistic map's renormalisation picture, f^(2ⁿ)
//   at Rₙ rescaled by αⁿ for n = 0 … 5, drawing together into one curve.
// - deep-show.ppm: the logistic map's diagram in the views that Show gives
//   rows 4 and 10 of the doubling table, side by side: the same picture, six
//   levels (a factor of about 10⁴ in r) apart;
// - windows.ppm: the logistic, sine and quartic maps' diagrams from just
//   below their last band merging to r = 4, side by side, each periodic
//   window up to period 6 marked by a green tick at its superstable rate
//   along the diagram's foot.
// - cosine.ppm: the cosine map typed as a class types it, r*cos(x) over r
//   from 0 to 3 and x from −3 to 3: its whole diagram with its strip of λ.
//
// The window and the page show exactly these pixels (their tests read them
// back), so none of this needs a display.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/frame.h"
#include "app/offscreen.h"
#include "app/orbit_picture.h"
#include "diagram/diagram_view.h"
#include "diagram/edges.h"
#include "diagram/period_doubling.h"
#include "diagram/windows.h"
#include "diagram_picture/diagram_columns.h"
#include "diagram_picture/edges.h"
#include "maps/map.h"
#include "maps/maps.h"

namespace {

constexpr int kOrbitFrame = 1785;      // r = 3.57
constexpr int kTwinFrame = 1900;       // r = 3.8
constexpr int kIconFrame = 1450;       // r = 2.9
constexpr int kHistogramFrame = 1999;  // r = 3.998
constexpr int kTangencyFrame = 1914;   // r = 3.828
constexpr int kGap = 16;               // black between the orbit and the map
// The three maps with a hump, over the rates of their doublings and chaos.
const std::vector<MapKind> kUniversalityMaps{MapKind::Logistic, MapKind::Sine, MapKind::Quartic};
constexpr DiagramView kUniversalityView{2.8, 4.0, 0.0, 1.0};
// The doubling table's rows whose views Show draws side by side.
constexpr int kShallowRow = 4;
constexpr int kDeepRow = 10;
// The windows marked: up to this period, from this far below the merging.
constexpr int kLongestWindowMarked = 6;
constexpr double kBelowMerging = 0.02;
constexpr int kTickWidth = 3;
constexpr int kTickHeight = 24;

bool WritePpm(const std::string& path, const std::vector<CColor>& pixels, int width, int height) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const CColor pixel : pixels) {
        const char rgb[3] = {static_cast<char>(pixel.Red()), static_cast<char>(pixel.Green()),
                             static_cast<char>(pixel.Blue())};
        out.write(rgb, sizeof rgb);
    }
    return static_cast<bool>(out);
}

// The frame `frame` drawn with `options`, 721 × 720 pixels.
std::vector<CColor> Frame(int frame, const FrameOptions& options) {
    const OffscreenBuffer buffer(kScreenWidth, kScreenHeight, kBackgroundColor);
    DrawFrame(SweepRate(frame), options);
    return buffer.Pixels();
}

bool WriteFrame(const std::string& path, int frame, const FrameOptions& options) {
    return WritePpm(path, Frame(frame, options), kScreenWidth, kScreenHeight);
}

// The orbit, the gap and the map with its strip, row by row; black under the
// orbit beside the strip.
std::vector<CColor> OrbitBesideDiagram() {
    const std::vector<CColor> orbit = Frame(kOrbitFrame, OrbitFrame(Map::Logistic()));
    const std::vector<CColor> map = DrawDiagram(Map::Logistic(), DiagramView{0.0, 4.0, 0.0, 1.0});
    std::vector<CColor> out;
    for (int y = 0; y < kDiagramPictureHeight; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y);
        if (y < kScreenHeight) {
            out.insert(out.end(), orbit.begin() + row * kScreenWidth,
                       orbit.begin() + (row + 1) * kScreenWidth);
        } else {
            out.insert(out.end(), kScreenWidth, kBackgroundColor);
        }
        out.insert(out.end(), kGap, kBackgroundColor);
        out.insert(out.end(), map.begin() + row * kDiagramWidth, map.begin() + (row + 1) * kDiagramWidth);
    }
    return out;
}

// Diagrams with their strips, each kDiagramWidth × kDiagramPictureHeight, side by
// side, a gap with a grey line down its middle between each two.
std::vector<CColor> SideBySide(const std::vector<std::vector<CColor>>& diagrams) {
    std::vector<CColor> out;
    for (int y = 0; y < kDiagramPictureHeight; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y);
        for (std::size_t i = 0; i < diagrams.size(); ++i) {
            if (i > 0) {
                out.insert(out.end(), kGap / 2 - 1, kBackgroundColor);
                out.insert(out.end(), 2, kGuideColor);
                out.insert(out.end(), kGap / 2 - 1, kBackgroundColor);
            }
            out.insert(out.end(), diagrams[i].begin() + row * kDiagramWidth,
                       diagrams[i].begin() + (row + 1) * kDiagramWidth);
        }
    }
    return out;
}

// The diagrams with their strips of `maps` over `view`, side by side.
std::vector<CColor> DiagramsSideBySide(const std::vector<MapKind>& maps, const DiagramView& view) {
    std::vector<std::vector<CColor>> diagrams(maps.size());
    std::transform(maps.begin(), maps.end(), diagrams.begin(),
                   [&view](MapKind map) { return DrawDiagram(Map::Of(map), view); });
    return SideBySide(diagrams);
}

// The logistic map's diagram in the views of the doubling table's rows
// kShallowRow and kDeepRow, side by side.
std::vector<CColor> DeepShow() {
    const Map& logistic = Map::Logistic();
    const PeriodDoubling& cascade = PeriodDoublingCascade(logistic);
    return SideBySide({DrawDiagram(logistic, cascade.views.at(kShallowRow).value()),
                       DrawDiagram(logistic, cascade.views.at(kDeepRow).value())});
}

// Each map's diagram from kBelowMerging below its last band merging (into
// one band) to r = 4, its periodic windows up to kLongestWindowMarked marked
// by green ticks at their superstable rates along the diagram's foot.
std::vector<CColor> WindowsInOrder() {
    std::vector<std::vector<CColor>> diagrams;
    for (const MapKind kind : kUniversalityMaps) {
        const Map& map = Map::Of(kind);
        const DiagramView view{BandMergings(map).front() - kBelowMerging, 4.0, 0.0, 1.0};
        std::vector<CColor> diagram = DrawDiagram(map, view);
        for (const PeriodicWindow& window : PeriodicWindows(map)) {
            if (window.period > kLongestWindowMarked) {
                continue;
            }
            const int middle = DiagramColumnNearest(view, window.superstable);
            for (int y = kDiagramHeight - kTickHeight; y < kDiagramHeight; ++y) {
                for (int x = middle - kTickWidth / 2; x <= middle + kTickWidth / 2; ++x) {
                    if (x >= 0 && x < kDiagramWidth) {
                        diagram[static_cast<std::size_t>(y) * kDiagramWidth + static_cast<std::size_t>(x)] =
                            kEdgeColor;
                    }
                }
            }
        }
        diagrams.push_back(std::move(diagram));
    }
    return SideBySide(diagrams);
}

// The cosine map as typed on the page, over its example's ranges.
std::vector<CColor> CosineMap() {
    const DiagramView whole{0.0, 3.0, -3.0, 3.0};
    const Map::Typed typed = Map::FromFormula("r*cos(x)", whole.r1, whole.r2, whole.x1, whole.x2);
    return DrawDiagram(typed.map.value(), whole);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: draw_pictures FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const FrameOptions orbit = OrbitFrame(Map::Logistic());
    const FrameOptions cobweb{FrameView::Cobweb, kDefaultStart, true, Map::Logistic(), 1};
    const FrameOptions histogram{FrameView::Histogram, kDefaultStart, false, Map::Logistic(), 1};
    const FrameOptions cobwebOfF3{FrameView::Cobweb, kDefaultStart, false, Map::Logistic(), 3};
    const FrameOptions distance{FrameView::Distance, kDefaultStart, true, Map::Logistic(), 1};
    const FrameOptions renormalisation{FrameView::Renormalisation, kDefaultStart, false, Map::Logistic(), 1};
    const bool written =
        WritePpm(folder + "orbit-and-map.ppm", OrbitBesideDiagram(), kScreenWidth + kGap + kDiagramWidth,
                 kDiagramPictureHeight) &&
        WriteFrame(folder + "cobweb-twin.ppm", kTwinFrame, cobweb) &&
        WriteFrame(folder + "screenshot.ppm", kOrbitFrame, orbit) &&
        WriteFrame(folder + "icon.ppm", kIconFrame, orbit) &&
        WritePpm(folder + "universality.ppm", DiagramsSideBySide(kUniversalityMaps, kUniversalityView),
                 3 * kDiagramWidth + 2 * kGap, kDiagramPictureHeight) &&
        WriteFrame(folder + "histogram.ppm", kHistogramFrame, histogram) &&
        WriteFrame(folder + "cobweb-f3.ppm", kTangencyFrame, cobwebOfF3) &&
        WriteFrame(folder + "distance.ppm", kTwinFrame, distance) &&
        WriteFrame(folder + "renormalisation.ppm", kTwinFrame, renormalisation) &&
        WritePpm(folder + "deep-show.ppm", DeepShow(), 2 * kDiagramWidth + kGap, kDiagramPictureHeight) &&
        WritePpm(folder + "windows.ppm", WindowsInOrder(), 3 * kDiagramWidth + 2 * kGap,
                 kDiagramPictureHeight) &&
        WritePpm(folder + "cosine.ppm", CosineMap(), kDiagramWidth, kDiagramPictureHeight);
    if (!written) {
        std::fprintf(stderr, "draw_pictures: cannot write the pictures in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
