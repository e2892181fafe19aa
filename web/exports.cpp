// What the page asks of the program: the frame shown and its rate, the next
// frame to show, what it shows (the orbit, the cobweb of fⁿ, the histogram,
// the twin's distance or the renormalisation picture, from which start, with
// or without the twin), what the orbit and the twin do there and how chaotic it is, where fⁿ meets the
// diagonal, the picture's pixels, the map of every rate with its strip of λ,
// its edges and its runs in words, the period-doubling cascade, the periodic
// windows and the band mergings, and the numbers of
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
#include "app/renormalisation.h"
#include "app/sweep.h"
#include "diagram/long_run.h"
#include "diagram/lyapunov.h"
#include "diagram/map_columns.h"
#include "diagram/period_doubling.h"
#include "diagram/rate_map.h"
#include "diagram/view_runs.h"
#include "diagram/windows.h"
#include "maps/iterate.h"
#include "maps/maps.h"
#include "maps/orbit.h"
#include "maps/rate.h"
#include "sdl/screen.h"

// The sweep frame on the canvas (the frame loop's last), -1 before the
// first, or 2000 (Sweep::kHeld) for a rate between the sweep's frames.
extern "C" int VantreelFrame() { return sweep.Frame(); }

// The rate of the frame on the canvas.
extern "C" double VantreelShownRate() { return sweep.Shown().value; }

// The growth rate of sweep frame `frame`, as the frame loop reaches it.
extern "C" float VantreelFrameRate(int frame) { return SweepRate(frame); }

// The sweep frame whose rate is nearest `rate`; of two as near, the lower.
extern "C" int VantreelNearestFrame(double rate) { return NearestSweepFrame(rate); }

// Makes `frame` the next frame that the loop draws.
extern "C" void VantreelGoTo(int frame) { sweep.GoTo(frame); }

// Makes the next frame the loop draws that of `rate`: a sweep frame's rate
// is that frame (returned), any other is drawn in double precision (2000
// returned), after which the sweep goes on from the first frame above it.
extern "C" int VantreelHold(double rate) { return sweep.Hold(rate); }

// The sweep frame `by` frames on from `rate` (back for a negative `by`),
// round the sweep: from a frame's own rate, that frame's neighbours; from a
// rate between frames, the frames above (by > 0) and below it.
extern "C" int VantreelStepFrame(double rate, int by) {
    if (AnyRate(rate).single) {
        return (NearestSweepFrame(rate) + by % kSweepLength + kSweepLength) % kSweepLength;
    }
    const int above = FrameAbove(rate);
    const int frame = by > 0 ? above + by - 1 : above + by;
    return (frame % kSweepLength + kSweepLength) % kSweepLength;
}

// Whether `rate` is a sweep frame's own rate, drawn in single precision.
extern "C" int VantreelIsFrameRate(double rate) { return AnyRate(rate).single ? 1 : 0; }

namespace {

// Map number `map` of the page (0 logistic, 1 sine, 2 quartic, 3 tent), if
// it is one.
std::optional<MapKind> PageMap(int map) {
    if (map < 0 || map >= static_cast<int>(kMapKinds.size())) {
        return std::nullopt;
    }
    return kMapKinds[static_cast<std::size_t>(map)];
}

// Runs as VantreelMapRuns gives them: how many, then six doubles for each.
std::vector<double> RunWords(const std::vector<MapRun>& runs) {
    std::vector<double> words{static_cast<double>(runs.size())};
    for (const MapRun& run : runs) {
        words.insert(words.end(), {static_cast<double>(run.kind.kind), static_cast<double>(run.kind.period),
                                   run.fromRate, run.toRate, run.firstValue, run.lastValue});
    }
    return words;
}

// The cascade of `map` as VantreelPeriodDoubling gives it.
std::vector<double> Cascade(MapKind map) {
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Of(map));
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
// the cobweb of f^`iterate` (1 to 8), 2 the histogram, 3 the twin's distance,
// 4 the map's renormalisation picture;
// the start `start` in thousandths (1 to 999); the twin when `twin` is 1;
// map number `map` (0 logistic, 1 sine, 2 quartic, 3 tent), which every
// answer below then follows. Returns 0 and keeps the choice shown for
// anything else, and for the distance without the twin.
extern "C" int VantreelSetPicture(int view, int start, int twin, int map, int iterate) {
    const std::optional<MapKind> chosen = PageMap(map);
    if (view < 0 || view > 4 || start < 1 || start > kLastStart || twin < 0 || twin > 1 || !chosen ||
        iterate < 1 || iterate > kLongestIterate || (view == 3 && twin == 0)) {
        return 0;
    }
    constexpr std::array<FrameView, 5> kViews{FrameView::Orbit, FrameView::Cobweb, FrameView::Histogram,
                                              FrameView::Distance, FrameView::Renormalisation};
    frameOptions.view = kViews[static_cast<std::size_t>(view)];
    frameOptions.start = start;
    frameOptions.twin = twin == 1;
    frameOptions.map = Map::Of(*chosen);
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
    text = Map::Of(*chosen).Formula();
    return text.c_str();
}

// Every answer below about a rate takes it as a double: a sweep frame's own
// rate is that frame's, stepped in single precision as it is drawn, any other
// is stepped in double (AnyRate).

// The account of `rate` for the map and start chosen, from which every
// answer below about it is read: made once for each rate, map and start
// asked of.
namespace {
const RateAccount& AccountAt(double rate) {
    static std::optional<RateAccount> account;
    const Rate chosen = AnyRate(rate);
    if (!account || account->map != frameOptions.map || account->rate != chosen ||
        account->start != frameOptions.start) {
        account = AccountOf(frameOptions.map, chosen, frameOptions.start);
    }
    return *account;
}
}  // namespace

// `rate` in the fewest digits that read back as exactly it in the number
// type it is stepped in: 3.6780598 for the frame called 3.678. Valid until
// the next call.
extern "C" const char* VantreelRateText(double rate) {
    static std::string text;
    text = RateText(AnyRate(rate));
    return text.c_str();
}

// What the sentence says of the orbit at `rate`, from the start chosen, as
// doubles: what it says (0 settles, 1 cycles, 2 does not settle, 3
// settles later than the steps shown, 4 cycles later than them, 5 lingers
// near a cycle, 6 dies out, 7 dies out only slowly, 8 lands exactly on a
// repelling fixed point), the period (for 8, the step it lands at), the
// number of values that follow, then the values (TellOrbit's). Valid until
// the next call.
extern "C" const double* VantreelOrbitSummary(double rate) {
    static std::array<double, 3 + kMapLongestCycle> words{};
    const OrbitAccount& account = AccountAt(rate).orbit;
    words[0] = static_cast<double>(account.says);
    words[1] = static_cast<double>(account.period);
    words[2] = static_cast<double>(account.values.size());
    std::copy(account.values.begin(), account.values.end(), words.begin() + 3);
    return words.data();
}

// How the twin's orbit goes beside the orbit at `rate`, from the start
// chosen, as six doubles: the twin's start, the first step at which
// the two lie more than 0.1 apart (0 if none), how far apart they come at
// most before it, 1 if they end nearer than they start (0 if not), and how
// far apart they start and end. Valid until the next call.
extern "C" const double* VantreelTwinSummary(double rate) {
    static std::array<double, 6> words{};
    const RateAccount& account = AccountAt(rate);
    const TwinSummary& summary = account.twin;
    const int twin = TwinStart(frameOptions.start);
    words = {account.rate.single ? StartOf<float>(frameOptions.map.Ranges(), twin)
                                 : StartOf<double>(frameOptions.map.Ranges(), twin),
             static_cast<double>(summary.partsAt),
             summary.largest,
             summary.closer ? 1.0 : 0.0,
             summary.first,
             summary.last};
    return words.data();
}

// What the histogram at `rate` from the start chosen says, as doubles: 1 if its orbit is on a cycle (0 for
// chaos), the cycle's points, the value of a fixed point, the least and greatest values, how many places are
// most visited (1 or 2) and where, ascending, 1 if values still creep
// towards the cycle, how many columns the values fill, and 1 if the
// population dies out. Valid until the next call.
extern "C" const double* VantreelHistogramSummary(double rate) {
    static std::array<double, 11> words{};
    const RateAccount& account = AccountAt(rate);
    const HistogramSummary& summary = account.histogram;
    words = {summary.cycles ? 1.0 : 0.0,
             static_cast<double>(summary.points),
             summary.value,
             summary.lowest,
             summary.highest,
             static_cast<double>(summary.peaks),
             summary.places[0],
             summary.places[1],
             summary.creeps ? 1.0 : 0.0,
             static_cast<double>(summary.columns),
             account.run.kind.kind == MapColumnKind::Kind::DiesOut ? 1.0 : 0.0};
    return words.data();
}

// Whether the histogram at `rate` draws the arcsine density.
extern "C" int VantreelShowsArcsine(double rate) { return ShowsArcsine(rate, frameOptions.map) ? 1 : 0; }

// Where f^n meets the diagonal at `rate`, for the n chosen, as ints: the
// points, how many periods follow, then for each its period and its cycles
// (maps/iterate.h). Valid until the next call.
extern "C" const int* VantreelDiagonal(double rate) {
    static std::vector<int> words;
    const DiagonalMeetings meetings = MeetDiagonal(frameOptions.map, rate, frameOptions.iterate);
    words = {meetings.points, static_cast<int>(meetings.periods.size())};
    for (const DiagonalCycles& cycles : meetings.periods) {
        words.insert(words.end(), {cycles.period, cycles.cycles});
    }
    return words.data();
}

// How the twin's distance changes at `rate`, from the start
// chosen, as five doubles: what it does (0 nothing measured, 1 grows, 2
// shrinks, 3 falls below 10⁻⁸, 4 parts while the orbit settles, 5 neither,
// λ being near 0), the first and last steps measured, the step at which it
// falls below 10⁻⁸ (0 for none) and the mean factor a step (app/distance.h).
// Valid until the next call.
extern "C" const double* VantreelDistanceSummary(double rate) {
    static std::array<double, 5> words{};
    const DistanceSummary& summary = AccountAt(rate).distance;
    words = {static_cast<double>(summary.says), static_cast<double>(summary.first),
             static_cast<double>(summary.last), static_cast<double>(summary.below), summary.factor};
    return words.data();
}

// The starts chosen in the number type that `rate` is stepped in: the
// orbit's and the twin's. Valid until the next call.
extern "C" const double* VantreelStarts(double rate) {
    static std::array<double, 2> starts{};
    const int twin = TwinStart(frameOptions.start);
    starts = AnyRate(rate).single
                 ? std::array<double, 2>{StartOf<float>(frameOptions.map.Ranges(), frameOptions.start),
                                         StartOf<float>(frameOptions.map.Ranges(), twin)}
                 : std::array<double, 2>{StartOf<double>(frameOptions.map.Ranges(), frameOptions.start),
                                         StartOf<double>(frameOptions.map.Ranges(), twin)};
    return starts.data();
}

// How chaotic the orbit at `rate` is, from the start chosen, as seven
// doubles: the kind (0 nearby starts meet at once, λ = −∞; 1 order; 2 λ
// within 0.05 of 0; 3 chaos; 4 the orbit sits exactly on a fixed point that
// λ says repels), λ, e^λ, for chaos the steps in which λ
// predicts that the twin's 0.001 grows to 0.1 (0 otherwise), and near 0 the
// landmark named (0 none, 1 the border where the population begins to
// survive, 2 a doubling point b_n, 3 r∞), its n and its rate. Valid until
// the next call.
extern "C" const double* VantreelLyapunov(double rate) {
    static std::array<double, 7> words{};
    const RateAccount& account = AccountAt(rate);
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

// The orbit's next value after `x` at `rate`, in the number type the rate
// is stepped in: what the page's notes play.
extern "C" double VantreelNextValue(double rate, double x) {
    return WithPrecision(AnyRate(rate), [x](auto r) {
        using F = decltype(r);
        return static_cast<double>(frameOptions.map.Step(r, static_cast<F>(x)));
    });
}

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
    if (!IsValidMapView(frameOptions.map, view)) {
        return nullptr;
    }
    DrawMapAsRgba(frameOptions.map, view, pixels, edges == 1);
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
    if (!TheMapDrawing().Start(frameOptions.map, MapView{r1, r2, x1, x2}, edges == 1)) {
        return nullptr;
    }
    return TheMapDrawing().Pixels().data();
}

// About `columns` more columns of the drawing started sharpened; the columns
// still coarse, 0 once the pixels are VantreelMapPixels' own.
extern "C" int VantreelMapContinue(int columns) { return TheMapDrawing().Continue(columns); }

// The rate that a press on column `column` of the view goes to: the
// column's own, on the whole map that of sweep frame 2 × column.
extern "C" double VantreelMapColumnRate(double r1, double r2, double x1, double x2, int column) {
    return static_cast<double>(MapColumnRate(MapView{r1, r2, x1, x2}, std::clamp(column, 0, kMapWidth - 1)));
}

// The runs of sweep frames that share a kind, as doubles: how many, then six
// for each: the kind (0 dies out, 1 settles, 2 cycles, 3 chaos, 4 a cycle of
// more than 64 values), the period,
// the rates it runs from and to, and the last plotted values of its first
// and last frames. Computed once for each map.
extern "C" const double* VantreelMapRuns() {
    static std::array<std::vector<double>, kMapKinds.size()> words;
    std::vector<double>& mine = words[static_cast<std::size_t>(*frameOptions.map.Builtin())];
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

// What the renormalisation picture of the map chosen shows, as 8 doubles: 1
// if it has one (0, and 0s after it, for the tent), the α its levels are
// rescaled by, the order of the map's top (2 rounded, 4 the quartic's flat
// one), then for n = 1 … 5 the largest vertical distance between the
// curves of levels n − 1 and n over the picture (app/renormalisation.h).
// The same at every rate. Valid until the next call.
extern "C" const double* VantreelRenormalisation() {
    static std::array<double, 3 + kRenormalisationLevels - 1> words{};
    words = {};
    const Renormalisation& levels = RenormalisationOf(frameOptions.map);
    if (levels.shown) {
        words[0] = 1.0;
        words[1] = levels.alpha;
        words[2] = static_cast<double>(levels.top);
        std::copy(levels.apart.begin() + 1, levels.apart.end(), words.begin() + 3);
    }
    return words.data();
}

// The periodic windows of map number `map` in the universal order: N, then
// for each window its period p, its word as a number whose p − 1 binary
// digits, from the highest, are its letters (1 for R, 0 for L: RLL is 4),
// whether it is born by doubling (1) or in a tangent bifurcation (0), its
// onset, its superstable rate and its first doubling (NaN for one not
// found): 1 + 6 × N doubles. N is 0 for the tent, which has none, and for a
// number that is no map. Then M and the band-merging rates M_1 ... M_M
// (M is 0 for the tent). Valid until the next call.
extern "C" const double* VantreelWindows(int map) {
    static std::vector<double> words;
    words.clear();
    const std::optional<MapKind> chosen = PageMap(map);
    const std::vector<PeriodicWindow> none;
    const std::vector<PeriodicWindow>& windows = chosen ? PeriodicWindows(Map::Of(*chosen)) : none;
    words.push_back(static_cast<double>(windows.size()));
    for (const PeriodicWindow& window : windows) {
        double letters = 0.0;
        for (const char letter : window.word) {
            letters = 2.0 * letters + (letter == 'R' ? 1.0 : 0.0);
        }
        words.insert(words.end(),
                     {static_cast<double>(window.period), letters, window.bornByDoubling ? 1.0 : 0.0,
                      window.onset, window.superstable, window.doubling});
    }
    const std::vector<double> noMergings;
    const std::vector<double>& mergings = chosen ? BandMergings(Map::Of(*chosen)) : noMergings;
    words.push_back(static_cast<double>(mergings.size()));
    words.insert(words.end(), mergings.begin(), mergings.end());
    return words.data();
}

// Every map's periodic windows as CSV text:
// "map,word,period,onset,superstable,doubling". Valid until the next call.
extern "C" const char* VantreelWindowsCsv() {
    static std::string text;
    text = WindowsCsv();
    return text.c_str();
}

// The orbit at `rate` from the start chosen, and the twin's beside it when
// it is shown, as CSV text: "n,x,rate" or "n,x,twin,distance,rate", rows
// n = 0 ... 72. Valid until the next call.
extern "C" const char* VantreelOrbitCsv(double rate) {
    static std::string text;
    text = OrbitCsv(AnyRate(rate), frameOptions.start, frameOptions.twin, frameOptions.map);
    return text.c_str();
}

// The numbers of the map for the view [r1, r2] × [x1, x2] as CSV text, one
// row for each column: "column,rate,lyapunov,period,lowest,highest". Valid
// until the next call. Null for a view the map cannot show.
extern "C" const char* VantreelMapCsv(double r1, double r2, double x1, double x2) {
    static std::string text;
    const MapView view{r1, r2, x1, x2};
    if (!IsValidMapView(frameOptions.map, view)) {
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
extern "C" const double* VantreelViewRuns(double r1, double r2, double x1, double x2) {
    static std::vector<double> words;
    const MapView view{r1, r2, x1, x2};
    if (!IsValidMapView(frameOptions.map, view)) {
        return nullptr;
    }
    if (IsWholeMap(view)) {
        return VantreelMapRuns();
    }
    words = RunWords(ViewMapRuns(frameOptions.map, view));
    return words.data();
}

// The sweep frame whose rate lies inside [r1, r2] nearest `rate`, the lower
// of two as near; -1 when no frame lies inside.
extern "C" int VantreelViewFrame(double r1, double r2, double rate) {
    return NearestFrameInView(MapView{r1, r2, 0.0, 1.0}, rate);
}
