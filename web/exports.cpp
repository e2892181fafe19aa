// What the page asks of the program: the frame shown and its rate, the next
// frame to show, what it shows (the orbit, the cobweb of fⁿ, the histogram or
// the twin's distance, from which start, with or without the twin), what the
// orbit and the twin do there and how chaotic it is, where fⁿ meets the
// diagonal, the picture's pixels, the map of every rate with its strip of λ,
// its edges and its runs in words, the period-doubling cascade, and the numbers of
// the orbit and of the map as CSV texts to save. All of it comes from the
// program's own code, so that the page's words, links and saved pictures are
// exactly what the canvas shows. The web build exports each of them by name.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/distance.h"
#include "app/frame.h"
#include "app/histogram.h"
#include "app/numbers_csv.h"
#include "app/rate_account.h"
#include "app/sweep.h"
#include "diagram/long_run.h"
#include "diagram/lyapunov.h"
#include "diagram/map_columns.h"
#include "diagram/period_doubling.h"
#include "diagram/rate_map.h"
#include "diagram/view_runs.h"
#include "maps/iterate.h"
#include "maps/maps.h"
#include "maps/orbit.h"
#include "sdl/screen.h"

// The sweep frame on the canvas (the frame loop's last), or -1 before the first.
extern "C" int VantreelFrame() { return sweep.Frame(); }

// The growth rate of sweep frame `frame`, as the frame loop reaches it.
extern "C" float VantreelFrameRate(int frame) { return SweepRate(frame); }

// The sweep frame whose rate is nearest `rate`; of two as near, the lower.
extern "C" int VantreelNearestFrame(double rate) { return NearestSweepFrame(rate); }

// Makes `frame` the next frame that the loop draws.
extern "C" void VantreelGoTo(int frame) { sweep.GoTo(frame); }

namespace {

// Map number `map` of the page (0 logistic, 1 sine, 2 quartic, 3 tent), if
// it is one.
std::optional<MapKind> PageMap(int map) {
    if (map < 0 || map >= static_cast<int>(kMapKinds.size())) {
        return std::nullopt;
    }
    return kMapKinds[static_cast<std::size_t>(map)];
}

// Runs as VantreelMapRuns gives them: how many, then six floats for each.
std::vector<float> RunWords(const std::vector<MapRun>& runs) {
    std::vector<float> words{static_cast<float>(runs.size())};
    for (const MapRun& run : runs) {
        words.insert(words.end(), {static_cast<float>(run.kind.kind), static_cast<float>(run.kind.period),
                                   run.fromRate, run.toRate, run.firstValue, run.lastValue});
    }
    return words;
}

// The cascade of `map` as VantreelPeriodDoubling gives it.
std::vector<double> Cascade(MapKind map) {
    const PeriodDoubling& cascade = PeriodDoublingCascade(map);
    if (!cascade.doubles) {
        return {0.0};
    }
    std::vector<double> out{static_cast<double>(cascade.rates.size())};
    out.insert(out.end(), cascade.rates.begin(), cascade.rates.end());
    out.insert(out.end(), cascade.ratios.begin() + 1, cascade.ratios.end() - 1);
    out.push_back(cascade.end);
    for (const auto& view : cascade.views) {
        if (view) {
            out.insert(out.end(), {view->r1, view->r2, view->x1, view->x2});
        } else {
            out.insert(out.end(), {0.0, 0.0, 0.0, 0.0});
        }
    }
    out.insert(out.end(), cascade.births.begin(), cascade.births.end());
    out.push_back(cascade.alpha);
    out.insert(out.end(), cascade.distances.begin() + 1, cascade.distances.end());
    out.insert(out.end(), cascade.scalings.begin() + 1, cascade.scalings.end());
    return out;
}

}  // namespace

// Chooses what the frames show from the next one on: `view` 0 the orbit, 1
// the cobweb of f^`iterate` (1 to 8), 2 the histogram, 3 the twin's distance;
// the start `start` in thousandths (1 to 999); the twin when `twin` is 1;
// map number `map` (0 logistic, 1 sine, 2 quartic, 3 tent), which every
// answer below then follows. Returns 0 and keeps the choice shown for
// anything else, and for the distance without the twin.
extern "C" int VantreelSetPicture(int view, int start, int twin, int map, int iterate) {
    const std::optional<MapKind> chosen = PageMap(map);
    if (view < 0 || view > 3 || start < 1 || start > kLastStart || twin < 0 || twin > 1 || !chosen ||
        iterate < 1 || iterate > kLongestIterate || (view == 3 && twin == 0)) {
        return 0;
    }
    constexpr std::array<FrameView, 4> kViews{FrameView::Orbit, FrameView::Cobweb, FrameView::Histogram,
                                              FrameView::Distance};
    frameOptions.view = kViews[static_cast<std::size_t>(view)];
    frameOptions.start = start;
    frameOptions.twin = twin == 1;
    frameOptions.map = *chosen;
    frameOptions.iterate = iterate;
    return 1;
}

// Map number `map`'s f(x) as the page writes it, in UTF-8: "r·x·(1 − x)"
// for the logistic map; null for a number that is no map.
extern "C" const char* VantreelMapFormula(int map) {
    static std::string text;
    const std::optional<MapKind> chosen = PageMap(map);
    if (!chosen) {
        return nullptr;
    }
    text = MapFormula(*chosen);
    return text.c_str();
}

// The account of sweep frame `frame` for the map and start chosen, from
// which every answer below about that frame is read: made once for each
// frame, map and start asked of.
namespace {
const RateAccount& FrameAccount(int frame) {
    static std::optional<RateAccount> account;
    const float rate = VantreelFrameRate(frame);
    if (!account || account->map != frameOptions.map || account->rate != rate ||
        account->start != frameOptions.start) {
        account = AccountOf(frameOptions.map, rate, frameOptions.start);
    }
    return *account;
}
}  // namespace

// The frame's rate in the fewest digits that read back as exactly it: the
// rate the frame is stepped with, 3.6780598 for the frame called 3.678.
// Valid until the next call.
extern "C" const char* VantreelRateText(int frame) {
    static std::string text;
    text = FloatText(VantreelFrameRate(frame));
    return text.c_str();
}

// What the sentence says of the orbit of sweep frame `frame`, from the start
// chosen, as floats: what it says (0 settles, 1 cycles, 2 does not settle, 3
// settles later than the steps shown, 4 cycles later than them, 5 lingers
// near a cycle, 6 dies out, 7 dies out only slowly), the period, the number
// of values that follow, then the values (TellOrbit's). Valid until the
// next call.
extern "C" const float* VantreelOrbitSummary(int frame) {
    static std::array<float, 3 + kMapLongestCycle> words{};
    const OrbitAccount& account = FrameAccount(frame).orbit;
    words[0] = static_cast<float>(account.says);
    words[1] = static_cast<float>(account.period);
    words[2] = static_cast<float>(account.values.size());
    std::copy(account.values.begin(), account.values.end(), words.begin() + 3);
    return words.data();
}

// How the twin's orbit goes beside the orbit of sweep frame `frame`, from
// the start chosen, as six floats: the twin's start, the first step at which
// the two lie more than 0.1 apart (0 if none), how far apart they come at
// most before it, 1 if they end nearer than they start (0 if not), and how
// far apart they start and end. Valid until the next call.
extern "C" const float* VantreelTwinSummary(int frame) {
    static std::array<float, 6> words{};
    const TwinSummary& summary = FrameAccount(frame).twin;
    words = {StartValue(TwinStart(frameOptions.start)),
             static_cast<float>(summary.partsAt),
             summary.largest,
             summary.closer ? 1.0F : 0.0F,
             summary.first,
             summary.last};
    return words.data();
}

// What the histogram of sweep frame `frame` from the start chosen says, as
// floats: 1 if its orbit is on a cycle (0 for chaos), the cycle's points, the
// value of a fixed point, the least and greatest values, how many places are
// most visited (1 or 2) and where, ascending, 1 if values still creep
// towards the cycle, how many columns the values fill, and 1 if the
// population dies out. Valid until the next call.
extern "C" const float* VantreelHistogramSummary(int frame) {
    static std::array<float, 11> words{};
    const RateAccount& account = FrameAccount(frame);
    const HistogramSummary& summary = account.histogram;
    words = {summary.cycles ? 1.0F : 0.0F,
             static_cast<float>(summary.points),
             summary.value,
             summary.lowest,
             summary.highest,
             static_cast<float>(summary.peaks),
             static_cast<float>(summary.places[0]),
             static_cast<float>(summary.places[1]),
             summary.creeps ? 1.0F : 0.0F,
             static_cast<float>(summary.columns),
             account.run.kind.kind == MapColumnKind::Kind::DiesOut ? 1.0F : 0.0F};
    return words.data();
}

// Whether the histogram of sweep frame `frame` draws the arcsine density.
extern "C" int VantreelShowsArcsine(int frame) {
    return ShowsArcsine(VantreelFrameRate(frame), frameOptions.map) ? 1 : 0;
}

// Where f^n meets the diagonal at the rate of sweep frame `frame`, for the n
// chosen, as ints: the points, how many periods follow, then for each its
// period and its cycles (maps/iterate.h). Valid until the next call.
extern "C" const int* VantreelDiagonal(int frame) {
    static std::vector<int> words;
    const DiagonalMeetings meetings =
        MeetDiagonal(VantreelFrameRate(frame), frameOptions.iterate, frameOptions.map);
    words = {meetings.points, static_cast<int>(meetings.periods.size())};
    for (const DiagonalCycles& cycles : meetings.periods) {
        words.insert(words.end(), {cycles.period, cycles.cycles});
    }
    return words.data();
}

// How the twin's distance changes at sweep frame `frame`, from the start
// chosen, as five doubles: what it does (0 nothing measured, 1 grows, 2
// shrinks, 3 falls below 10⁻⁸, 4 parts while the orbit settles, 5 neither,
// λ being near 0), the first and last steps measured, the step at which it
// falls below 10⁻⁸ (0 for none) and the mean factor a step (app/distance.h).
// Valid until the next call.
extern "C" const double* VantreelDistanceSummary(int frame) {
    static std::array<double, 5> words{};
    const DistanceSummary& summary = FrameAccount(frame).distance;
    words = {static_cast<double>(summary.says), static_cast<double>(summary.first),
             static_cast<double>(summary.last), static_cast<double>(summary.below), summary.factor};
    return words.data();
}

// The starts chosen as single-precision values: the orbit's and the twin's.
// Valid until the next call.
extern "C" const float* VantreelStarts() {
    static std::array<float, 2> starts{};
    starts = {StartValue(frameOptions.start), StartValue(TwinStart(frameOptions.start))};
    return starts.data();
}

// How chaotic the orbit of sweep frame `frame` is, from 0.5, as seven
// doubles: the kind (0 nearby starts meet at once, λ = −∞; 1 order; 2 λ
// within 0.05 of 0; 3 chaos), λ, e^λ, for chaos the steps in which λ
// predicts that the twin's 0.001 grows to 0.1 (0 otherwise), and near 0 the
// landmark named (0 none, 1 the border where the population begins to
// survive, 2 a doubling point b_n, 3 r∞), its n and its rate. Valid until
// the next call.
extern "C" const double* VantreelLyapunov(int frame) {
    static std::array<double, 7> words{};
    const RateAccount& account = FrameAccount(frame);
    const LyapunovSummary& summary = account.lyapunov;
    words = {static_cast<double>(summary.kind),
             summary.lambda,
             summary.growth,
             static_cast<double>(summary.twinSteps),
             static_cast<double>(account.landmark.kind),
             static_cast<double>(account.landmark.n),
             account.landmark.rate};
    return words.data();
}

// The orbit's next value after `x` at `rate`: what the page's notes play.
extern "C" float VantreelNextValue(float rate, float x) { return MapStep(frameOptions.map, rate, x); }

// The picture on the canvas: width × height ARGB8888 words, row-major.
extern "C" const CColor* VantreelPixels() { return screen.pixels; }

// The map of every rate for the view [r1, r2] × [x1, x2], the whole map for
// [0, 4] × [0, 1], with its strip of λ beneath: kMapWidth ×
// kMapPictureHeight pixels, row-major, as the bytes red, green, blue, alpha
// of a canvas's ImageData, so that the page shows them without a copy; kept
// until the next call. With `edges` 1 the diagram's edges are drawn over it.
// Null for a view the map cannot show.
extern "C" const CColor* VantreelMapPixels(double r1, double r2, double x1, double x2, int edges) {
    static std::vector<CColor> pixels;
    const MapView view{r1, r2, x1, x2};
    if (!IsValidMapView(view)) {
        return nullptr;
    }
    DrawMapAsRgba(view, pixels, frameOptions.map, edges == 1);
    return pixels.data();
}

// The same drawn a few columns at a time, so that the page keeps its frames
// while a deep view is computed (diagram/map_columns.h): the pixels, kept
// until the next start, coarse where the view computes more than the whole
// map (VantreelMapContinue then sharpens them), else already the picture;
// null for a view the map cannot show.
namespace {
MapDrawing& TheMapDrawing() {
    static MapDrawing drawing;
    return drawing;
}
}  // namespace
extern "C" const CColor* VantreelMapStart(double r1, double r2, double x1, double x2, int edges) {
    if (!TheMapDrawing().Start(MapView{r1, r2, x1, x2}, frameOptions.map, edges == 1)) {
        return nullptr;
    }
    return TheMapDrawing().Pixels().data();
}

// About `columns` more columns of the drawing started sharpened; the columns
// still coarse, 0 once the pixels are VantreelMapPixels' own.
extern "C" int VantreelMapContinue(int columns) { return TheMapDrawing().Continue(columns); }

// The sweep frame that a press on column `column` of the view goes to: on the
// whole map, frame 2 × column; on a zoomed one, the frame whose rate is
// nearest the column's.
extern "C" int VantreelMapColumnFrame(double r1, double r2, double x1, double x2, int column) {
    const MapView view{r1, r2, x1, x2};
    if (IsWholeMap(view)) {
        return 2 * std::clamp(column, 0, kMapWidth - 1);
    }
    return NearestSweepFrame(MapColumnRate(view, column));
}

// The runs of sweep frames that share a kind, as floats: how many, then six
// for each: the kind (0 dies out, 1 settles, 2 cycles, 3 chaos), the period,
// the rates it runs from and to, and the last plotted values of its first
// and last frames. Computed once for each map.
extern "C" const float* VantreelMapRuns() {
    static std::array<std::vector<float>, kMapKinds.size()> words;
    std::vector<float>& mine = words[static_cast<std::size_t>(frameOptions.map)];
    if (mine.empty()) {
        mine = RunWords(WholeMapRuns(frameOptions.map));
    }
    return mine.data();
}

// The period-doubling cascade of map `map` (0 logistic, 1 sine, 2 quartic,
// 3 tent) as doubles, N = 13 rows (n = 0 ... 12): N; then R_0 ... R_12; then
// δ_1 ... δ_11 (N − 2 of them); then r∞; then for each row n the view of the
// map that shows its doubling, r1, r2, x1 and x2, or four 0s for a row
// without one; then b_0 ... b_12 (b_0 is 0); then the map's |α| as a hint,
// by which each row's view narrows; then d_1 ... d_12, the signed distances
// from ½ to the nearest other point of each superstable cycle (N − 1 of
// them); then α_1 ... α_12 = d_n / d_(n+1), measured (N − 1 of them).
// 9 × N − 1 doubles in all; N is 0 (and nothing
// follows) for a map that does not double (the tent) and for a number that
// is no map.
// Valid until the next call.
extern "C" const double* VantreelPeriodDoubling(int map) {
    static std::vector<double> words;
    const std::optional<MapKind> chosen = PageMap(map);
    words = chosen ? Cascade(*chosen) : std::vector<double>{0.0};
    return words.data();
}

// The orbit of sweep frame `frame` from the start chosen, and the twin's
// beside it when it is shown, as CSV text: "n,x" or "n,x,twin,distance",
// rows n = 0 ... 72. Valid until the next call.
extern "C" const char* VantreelOrbitCsv(int frame) {
    static std::string text;
    text = OrbitCsv(VantreelFrameRate(frame), frameOptions.start, frameOptions.twin, frameOptions.map);
    return text.c_str();
}

// The numbers of the map for the view [r1, r2] × [x1, x2] as CSV text, one
// row for each column: "column,rate,lyapunov,period,lowest,highest". Valid
// until the next call. Null for a view the map cannot show.
extern "C" const char* VantreelMapCsv(double r1, double r2, double x1, double x2) {
    static std::string text;
    const MapView view{r1, r2, x1, x2};
    if (!IsValidMapView(view)) {
        return nullptr;
    }
    text = MapCsv(view, frameOptions.map);
    return text.c_str();
}

// Every map's period doublings, as the universality table compares them, as
// CSV text: "map,n,rate,delta,d,alpha". Valid until the next call.
extern "C" const char* VantreelDoublingCsv() {
    static std::string text;
    text = DoublingCsv();
    return text.c_str();
}

// The runs of the view [r1, r2] × [x1, x2] in words, as VantreelMapRuns
// gives them: on the whole map the sweep's frames (VantreelMapRuns' own), on
// a zoomed one its columns, each at its own rate. Valid until the next call;
// null for a view the map cannot show.
extern "C" const float* VantreelViewRuns(double r1, double r2, double x1, double x2) {
    static std::vector<float> words;
    const MapView view{r1, r2, x1, x2};
    if (!IsValidMapView(view)) {
        return nullptr;
    }
    if (IsWholeMap(view)) {
        return VantreelMapRuns();
    }
    words = RunWords(ViewMapRuns(view, frameOptions.map));
    return words.data();
}

// The sweep frame whose rate lies inside [r1, r2] nearest `rate`, the lower
// of two as near; -1 when no frame lies inside.
extern "C" int VantreelViewFrame(double r1, double r2, double rate) {
    return NearestFrameInView(MapView{r1, r2, 0.0, 1.0}, rate);
}
