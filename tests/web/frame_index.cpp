// The C++ renderer's frames and numbers, as a Node.js module that each test
// file loads once, so that the page's pictures and texts are matched against
// the program's own without a process for each look. Each function leaves its
// answer in a buffer of the module's until the next call:
// MatchFrame(RGBA, SIZE, FIRST): the sweep index of the first frame from
//   FIRST on whose picture the 721 × 720 RGBA bytes are, or -1 if none is.
// Rates(): the rates of every frame of the sweep, a line each.
// Formula(MAP): the map's f(x) as the page writes it.
// Each function that takes MAP (0 logistic, 1 sine, 2 quartic, 3 tent, 4
// the map typed last) answers for that map.
// Typed(TEXT, R1, R2, X1, X2): makes map 4 the formula TEXT over rates R1 to
//   R2 and values X1 to X2, as the page's typed map; 1, or 0 for a formula
//   that does not parse.
// Runs(MAP): the whole diagram's runs, a line each: the kind (0 dies out, 1 settles,
//   2 cycles, 3 chaos), the period, the rates from and to, and the last
//   values of the first and last columns.
// ViewRuns(R1, R2, X1, X2, MAP): the same for that view: the whole diagram's for
//   0 4 0 1, else the runs of its columns.
// Doubling(MAP): R_0 ... R_12, δ_1 ... δ_11, r∞, b_1 ... b_12, d_1 ... d_12
//   and α_1 ... α_12, a line each, to 17 significant digits.
// OrbitCsvText(RATE, START, TWIN, MAP) and DiagramCsvText(R1, R2, X1, X2, MAP): the
//   numbers that the page saves for that rate (a sweep frame's own rate is
//   that frame's, any other is stepped in double precision) or view, as CSV.
// Windows(MAP): the periodic windows, a line each: the word, the period, 1 if
//   born by doubling (else 0), the onset, the superstable rate and the first
//   doubling to 17 significant digits; then a line "merging M" for each band
//   merging.
// WindowsCsvText(): every map's windows as the page saves them.
// DiagramPicture(R1, R2, X1, X2, MAP, EDGES): the diagram of that view (0 4 0 1 for
//   the whole diagram) with its strip of λ, and its edges for EDGES 1, as 1000 ×
//   920 RGBA bytes.
// FramePicture(FRAME, VIEW, START, TWIN, MAP, ITERATE): sweep frame FRAME as
//   the page draws it for view VIEW (0 orbit, 1 cobweb of f^ITERATE, 2
//   histogram, 3 distance, 4 renormalisation), start (thousandths) and twin,
//   as 721 × 720 RGBA bytes; null for a frame or start that does not exist.
// RatePicture(RATE, VIEW, START, TWIN, MAP, ITERATE): the same for any rate,
//   as the page draws a rate between the sweep's frames.
// Renormalisation(MAP): 1 if the map has a renormalisation picture (else 0
//   alone), then the α its levels are rescaled by and the largest distances
//   between levels 0 and 1, … 4 and 5, a line each, to 17 significant digits.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/frame.h"
#include "app/numbers_csv.h"
#include "app/orbit_picture.h"
#include "app/renormalisation.h"
#include "diagram/diagram_view.h"
#include "diagram/long_run.h"
#include "diagram/period_doubling.h"
#include "diagram/view_runs.h"
#include "diagram/windows.h"
#include "diagram_picture/diagram_columns.h"
#include "maps/maps.h"
#include "maps/rate.h"
#include "support/screen_buffer.h"
#include "support/sweep_frames.h"

namespace {

std::string text;
std::vector<unsigned char> picture;

// Appends `value` and a line break to `text`, to `digits` significant digits.
void AppendLine(double value, int digits) {
    char line[40];
    std::snprintf(line, sizeof line, "%.*g\n", digits, value);
    text += line;
}

std::optional<Map> typed;

const Map& MapOf(int map) {
    if (map == static_cast<int>(kMapKinds.size())) {
        return typed.value();
    }
    return Map::Of(kMapKinds.at(static_cast<std::size_t>(map)));
}

const unsigned char* Keep(const std::vector<CColor>& pixels) {
    picture.clear();
    for (const CColor pixel : pixels) {
        picture.insert(picture.end(), {pixel.Red(), pixel.Green(), pixel.Blue(), pixel.Alpha()});
    }
    return picture.data();
}

// `runs`, a line each.
const char* RunLines(const std::vector<DiagramRun>& runs) {
    text.clear();
    for (const DiagramRun& run : runs) {
        char line[160];
        std::snprintf(line, sizeof line, "%d %d %.17g %.17g %.17g %.17g\n", static_cast<int>(run.kind.kind),
                      run.kind.period, run.fromRate, run.toRate, run.firstValue, run.lastValue);
        text += line;
    }
    return text.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int MatchFrame(const unsigned char* rgba, int size, int first) {
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(size) / 4);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = (std::uint32_t{rgba[4 * i]} << 16) | (std::uint32_t{rgba[4 * i + 1]} << 8) | rgba[4 * i + 2];
    }
    return MatchSweepFrame(rgb, first);
}

EMSCRIPTEN_KEEPALIVE const char* Rates() {
    text.clear();
    for (int k = 0; k < kSweepLength; ++k) {
        AppendLine(static_cast<double>(SweepRate(k)), 9);
    }
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* Runs(int map) { return RunLines(WholeDiagramRuns(MapOf(map))); }

EMSCRIPTEN_KEEPALIVE const char* ViewRuns(double r1, double r2, double x1, double x2, int map) {
    return RunLines(ViewDiagramRuns(MapOf(map), DiagramView{r1, r2, x1, x2}));
}

EMSCRIPTEN_KEEPALIVE const char* Doubling(int map) {
    const PeriodDoubling& cascade = PeriodDoublingCascade(MapOf(map));
    text.clear();
    for (const double rate : cascade.rates) {
        AppendLine(rate, 17);
    }
    for (int n = 1; n < kLastDoubling; ++n) {
        AppendLine(cascade.ratios[static_cast<std::size_t>(n)], 17);
    }
    AppendLine(cascade.end, 17);
    for (int n = 1; n <= kLastDoubling; ++n) {
        AppendLine(cascade.births[static_cast<std::size_t>(n)], 17);
    }
    for (int n = 1; n <= kLastDoubling; ++n) {
        AppendLine(cascade.distances[static_cast<std::size_t>(n)], 17);
    }
    for (int n = 1; n <= kLastDoubling; ++n) {
        AppendLine(cascade.scalings[static_cast<std::size_t>(n)], 17);
    }
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* Renormalisation(int map) {
    const auto& levels = RenormalisationOf(MapOf(map));
    text.clear();
    AppendLine(levels.shown ? 1.0 : 0.0, 17);
    if (levels.shown) {
        AppendLine(levels.alpha, 17);
        for (std::size_t n = 1; n < levels.apart.size(); ++n) {
            AppendLine(levels.apart[n], 17);
        }
    }
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* Windows(int map) {
    text.clear();
    for (const PeriodicWindow& window : PeriodicWindows(MapOf(map))) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %d %d %.17g %.17g %.17g\n", window.word.c_str(), window.period,
                      window.bornByDoubling ? 1 : 0, window.onset, window.superstable, window.doubling);
        text += line;
    }
    for (const double merging : BandMergings(MapOf(map))) {
        text += "merging ";
        AppendLine(merging, 17);
    }
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* WindowsCsvText() {
    text = WindowsCsv();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* Formula(int map) {
    text = MapOf(map).Formula();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* OrbitCsvText(double rate, int start, int twin, int map) {
    text = OrbitCsv(FrameRates(MapOf(map).Ranges()).Of(rate), start, twin == 1, MapOf(map));
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* DiagramCsvText(double r1, double r2, double x1, double x2, int map) {
    text = DiagramCsv(DiagramView{r1, r2, x1, x2}, MapOf(map));
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const unsigned char* DiagramPicture(double r1, double r2, double x1, double x2, int map,
                                                         int edges) {
    std::vector<CColor> pixels;
    DrawDiagram(MapOf(map), DiagramView{r1, r2, x1, x2}, pixels, edges == 1);
    return Keep(pixels);
}

EMSCRIPTEN_KEEPALIVE const unsigned char* RatePicture(double rate, int view, int start, int twin, int map,
                                                      int iterate) {
    if (start < 1 || start > kLastStart || view < 0 || view > 4) {
        return nullptr;
    }
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBackgroundColor);
    constexpr FrameView kViews[] = {FrameView::Orbit, FrameView::Cobweb, FrameView::Histogram,
                                    FrameView::Distance, FrameView::Renormalisation};
    DrawFrame(FrameRates(MapOf(map).Ranges()).Of(rate),
              FrameOptions{kViews[view], start, twin == 1, MapOf(map), iterate});
    return Keep(buffer.Pixels());
}

EMSCRIPTEN_KEEPALIVE const unsigned char* FramePicture(int frame, int view, int start, int twin, int map,
                                                       int iterate) {
    if (frame < 0 || frame >= kSweepLength) {
        return nullptr;
    }
    return RatePicture(FrameRates(MapOf(map).Ranges()).At(frame).value, view, start, twin, map, iterate);
}

EMSCRIPTEN_KEEPALIVE int Typed(const char* formula, double r1, double r2, double x1, double x2) {
    Map::Typed made = Map::FromFormula(formula, r1, r2, x1, x2);
    if (!made.map) {
        return 0;
    }
    typed = std::move(made.map);
    return 1;
}

}  // extern "C"
