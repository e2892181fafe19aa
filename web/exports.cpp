// What the page asks of the program: the frame shown and its rate, the next
// frame to show, what it shows (the orbit, the cobweb of fⁿ, the histogram,
// the twin's distance or the renormalisation picture, from which start, with
// or without the twin), what the orbit and the twin do there and how chaotic it is, where fⁿ meets the
// diagonal, the picture's pixels, the map of every rate with its strip of λ,
// its edges and its runs in words, the period-doubling cascade, the periodic
// windows and the band mergings, the numbers of
// the orbit and of the map as CSV texts to save, and whether a map typed on
// the page can be taken. All of it comes from the
// program's own code, so that the page's words, links and saved pictures are
// exactly what the canvas shows. The web build exports each of them by name.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/animation.h"
#include "app/distance.h"
#include "app/frame.h"
#include "app/histogram.h"
#include "app/numbers_csv.h"
#include "app/rate_account.h"
#include "app/renormalisation.h"
#include "app/sweep.h"
#include "diagram/diagram_view.h"
#include "diagram/long_run.h"
#include "diagram/lyapunov.h"
#include "diagram/period_doubling.h"
#include "diagram/view_runs.h"
#include "diagram/windows.h"
#include "diagram_picture/diagram_columns.h"
#include "formula/own_map.h"
#include "formula/parse.h"
#include "maps/iterate.h"
#include "maps/map.h"
#include "maps/maps.h"
#include "maps/orbit.h"
#include "maps/rate.h"
#include "sdl/screen.h"
#include "web/records.h"

namespace {

// Map number `map` of the page (0 logistic, 1 sine, 2 quartic, 3 tent), or
// null for a number that is none.
// The page's number for the map typed into it (VantreelOwnMap), after the
// built-in ones.
constexpr int kTypedPageMap = static_cast<int>(kMapKinds.size());

// The map typed into the page, once one is.
std::optional<Map>& TypedMap() {
    static std::optional<Map> typed;
    return typed;
}

const Map* PageMap(int map) {
    if (map == kTypedPageMap) {
        return TypedMap() ? &*TypedMap() : nullptr;
    }
    if (map < 0 || map >= static_cast<int>(kMapKinds.size())) {
        return nullptr;
    }
    return &Map::Of(kMapKinds[static_cast<std::size_t>(map)]);
}

// Appends the values of record `record` (web/records.h) to `out`.
template <typename Record>
void AppendRecord(std::vector<double>& out, const Record& record) {
    std::array<double, sizeof(Record) / sizeof(double)> values{};
    std::memcpy(values.data(), &record, sizeof record);
    out.insert(out.end(), values.begin(), values.end());
}

// `runs` as VantreelDiagramRuns gives them: a RunsHeader, then a RunRow each.
std::vector<double> RunRecords(const std::vector<DiagramRun>& runs) {
    std::vector<double> words{static_cast<double>(runs.size())};
    for (const DiagramRun& run : runs) {
        const RunRow row{static_cast<double>(run.kind.kind),
                         static_cast<double>(run.kind.period),
                         run.fromRate,
                         run.toRate,
                         run.firstValue,
                         run.lastValue};
        AppendRecord(words, row);
    }
    return words;
}

// A cascade of no rows, as VantreelPeriodDoubling gives it, for a map
// whose hump is `hump` (none for a number that is no map).
std::vector<double> NoCascade(HumpReason hump) {
    std::vector<double> out;
    AppendRecord(out, DoublingHeader{0.0, 0.0, 0.0, static_cast<double>(hump)});
    return out;
}

// The cascade of `map` as VantreelPeriodDoubling gives it.
std::vector<double> Cascade(const Map& map) {
    const PeriodDoubling& cascade = PeriodDoublingCascade(map);
    if (!cascade.doubles) {
        return NoCascade(map.Hump());
    }
    const std::size_t rows = cascade.rates.size();
    std::vector<double> out;
    AppendRecord(out, DoublingHeader{static_cast<double>(rows), cascade.end, cascade.alpha, 0.0});
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t n = 0; n < rows; ++n) {
        const DiagramView view = cascade.views.at(n).value_or(DiagramView{0.0, 0.0, 0.0, 0.0});
        const bool inner = n > 0 && n + 1 < rows;
        AppendRecord(
            out, DoublingRow{cascade.rates.at(n), inner ? cascade.ratios.at(n) : kNone, view.r1, view.r2,
                             view.x1, view.x2, cascade.births.at(n), n > 0 ? cascade.distances.at(n) : kNone,
                             n > 0 ? cascade.scalings.at(n) : kNone});
    }
    return out;
}

}  // namespace

// The sweep frame on the canvas (the frame loop's last), -1 before the
// first, or 2000 (Sweep::kHeld) for a rate between the sweep's frames.
extern "C" int VantreelFrame() { return sweep.Frame(); }

// The rate of the frame on the canvas.
extern "C" double VantreelShownRate() { return sweep.Shown().value; }

// Makes `frame` the next frame that the loop draws.
extern "C" void VantreelGoTo(int frame) { sweep.GoTo(frame); }

// Makes the next frame the loop draws that of `rate`: a frame's rate is
// that frame (returned), any other is drawn in double precision (2000
// returned), after which the sweep goes on from the first frame above it.
// The frames are those of the loop's map (VantreelSetPicture).
extern "C" int VantreelHold(double rate) { return sweep.Hold(rate); }

// The sweep of page map `map` (FrameRates): the built-in maps' frames in
// single precision, a typed map's over other ranges in double. Each answers
// as for the logistic map for a number that is no map.
namespace {
FrameRates PageFrames(int map) {
    const Map* const chosen = PageMap(map);
    return FrameRates(chosen != nullptr ? chosen->Ranges() : MapRanges{});
}
}  // namespace

// The growth rate of frame `frame` of map `map`'s sweep, as the frame loop reaches it.
extern "C" double VantreelFrameRate(int frame, int map) { return PageFrames(map).At(frame).value; }

// The frame of map `map`'s sweep whose rate is nearest `rate`; of two as near, the lower.
extern "C" int VantreelNearestFrame(double rate, int map) { return PageFrames(map).Nearest(rate); }

// The frame of map `map`'s sweep `by` frames on from `rate` (back for a
// negative `by`), round the sweep: from a frame's own rate, that frame's
// neighbours; from a rate between frames, the frames above (by > 0) and below it.
extern "C" int VantreelStepFrame(double rate, int by, int map) {
    const FrameRates frames = PageFrames(map);
    if (frames.IsFrame(rate)) {
        return (frames.Nearest(rate) + by % kSweepLength + kSweepLength) % kSweepLength;
    }
    const int above = frames.Above(rate);
    const int frame = by > 0 ? above + by - 1 : above + by;
    return (frame % kSweepLength + kSweepLength) % kSweepLength;
}

// Whether `rate` is a frame's own rate in map `map`'s sweep.
extern "C" int VantreelIsFrameRate(double rate, int map) { return PageFrames(map).IsFrame(rate) ? 1 : 0; }

// Whether map `map`'s sweep is the built-in one, stepped in single precision.
extern "C" int VantreelSingleSweep(int map) { return PageFrames(map).Single() ? 1 : 0; }

// Chooses what the frames show from the next one on: `view` 0 the orbit, 1
// the cobweb of f^`iterate` (1 to 8), 2 the histogram, 3 the twin's distance,
// 4 the map's renormalisation picture;
// the start `start` in thousandths (1 to 999); the twin when `twin` is 1;
// map number `map` (0 logistic, 1 sine, 2 quartic, 3 tent). Only the frame
// loop's pictures follow it: every answer below takes its map and start as
// arguments. Returns 0 and keeps the choice shown for anything else, and for
// the distance without the twin.
extern "C" int VantreelSetPicture(int view, int start, int twin, int map, int iterate) {
    const Map* const chosen = PageMap(map);
    if (view < 0 || view > 4 || start < 1 || start > kLastStart || twin < 0 || twin > 1 ||
        chosen == nullptr || iterate < 1 || iterate > kLongestIterate || (view == 3 && twin == 0)) {
        return 0;
    }
    constexpr std::array<FrameView, 5> kViews{FrameView::Orbit, FrameView::Cobweb, FrameView::Histogram,
                                              FrameView::Distance, FrameView::Renormalisation};
    loopPicture.view = kViews[static_cast<std::size_t>(view)];
    loopPicture.startThousandths = start;
    loopPicture.twin = twin == 1;
    loopPicture.map = *chosen;
    loopPicture.cobwebN = iterate;
    sweep.Follow(FrameRates(chosen->Ranges()));
    return 1;
}

// Map number `map`'s f(x) as the page writes it, in UTF-8: "r·x·(1 − x)"
// for the logistic map; null for a number that is no map.
extern "C" const char* VantreelMapFormula(int map) {
    static std::string text;
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr) {
        return nullptr;
    }
    text = chosen->Formula();
    return text.c_str();
}

// Every answer below about a rate takes it as a double: a sweep frame's own
// rate is that frame's, stepped in single precision as it is drawn, any other
// is stepped in double (the map's FrameRates). Each takes what it tells of as arguments:
// the page's map number `map` (0 logistic, 1 sine, 2 quartic, 3 tent) and
// the start `start` in thousandths (1 to 999); each answers null (or 0) for
// a map or start the page does not have.

// The account of `rate` for the map and start chosen, from which every
// answer below about it is read: made once for each rate, map and start
// asked of.
namespace {
const RateAccount& AccountAt(double rate, const Map& map, int start) {
    static std::optional<RateAccount> account;
    const Rate chosen = FrameRates(map.Ranges()).Of(rate);
    if (!account || account->map != map || account->rate != chosen || account->startThousandths != start) {
        account = AccountOf(map, chosen, start);
    }
    return *account;
}

// The account of `rate` for page map `map` from start `start` (thousandths),
// or none for a map or a start that the page does not have.
const RateAccount* PageAccount(double rate, int map, int start) {
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr || start < 1 || start > kLastStart) {
        return nullptr;
    }
    return &AccountAt(rate, *chosen, start);
}
}  // namespace

// `rate` in the fewest digits that read back as exactly it in the number
// type it is stepped in: 3.6780598 for the frame called 3.678. Valid until
// the next call.
extern "C" const char* VantreelRateText(double rate, int map) {
    static std::string text;
    text = RateText(PageFrames(map).Of(rate));
    return text.c_str();
}

// What the sentence says of the orbit at `rate`, from `start`
// (TellOrbit's account). Valid until the next call.
extern "C" const OrbitRecord* VantreelOrbitSummary(double rate, int map, int start) {
    static OrbitRecord record{};
    const RateAccount* const chosen = PageAccount(rate, map, start);
    if (chosen == nullptr) {
        return nullptr;
    }
    const OrbitAccount& account = chosen->orbit;
    static_assert(std::size(OrbitRecord{}.values) == kDiagramLongestCycle);
    record = {static_cast<double>(account.says),
              static_cast<double>(account.period),
              static_cast<double>(account.values.size()),
              {}};
    std::copy(account.values.begin(), account.values.end(), std::begin(record.values));
    return &record;
}

// How the twin's orbit goes beside the orbit at `rate`, from `start`.
// Valid until the next call.
extern "C" const TwinRecord* VantreelTwinSummary(double rate, int map, int start) {
    static TwinRecord record{};
    const RateAccount* const chosen = PageAccount(rate, map, start);
    if (chosen == nullptr) {
        return nullptr;
    }
    const RateAccount& account = *chosen;
    const TwinSummary& summary = account.twin;
    const int twin = TwinStart(start);
    const MapRanges& ranges = account.map.Ranges();
    record = {account.rate.single ? StartOf<float>(ranges, twin) : StartOf<double>(ranges, twin),
              static_cast<double>(summary.partsAt),
              summary.largest,
              summary.closer ? 1.0 : 0.0,
              summary.first,
              summary.last};
    return &record;
}

// What the histogram at `rate` from `start` says. Valid until the next call.
extern "C" const HistogramRecord* VantreelHistogramSummary(double rate, int map, int start) {
    static HistogramRecord record{};
    const RateAccount* const chosen = PageAccount(rate, map, start);
    if (chosen == nullptr) {
        return nullptr;
    }
    const RateAccount& account = *chosen;
    const HistogramSummary& summary = account.histogram;
    record = {summary.cycles ? 1.0 : 0.0,
              static_cast<double>(summary.points),
              summary.value,
              summary.lowest,
              summary.highest,
              static_cast<double>(summary.peaks),
              {summary.places[0], summary.places[1]},
              summary.creeps ? 1.0 : 0.0,
              static_cast<double>(summary.columns),
              account.run.kind.kind == DiagramColumnKind::Kind::DiesOut ? 1.0 : 0.0};
    return &record;
}

// Whether the histogram at `rate` draws the arcsine density.
extern "C" int VantreelShowsArcsine(double rate, int map) {
    const Map* const chosen = PageMap(map);
    return chosen != nullptr && ShowsArcsine(rate, *chosen) ? 1 : 0;
}

// Where f^n meets the diagonal at `rate`, for n = `iterate` (1 to 8): a
// DiagonalHeader, then a DiagonalRow for each period (maps/iterate.h).
// Valid until the next call.
extern "C" const double* VantreelDiagonal(double rate, int map, int iterate) {
    static std::vector<double> words;
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr || iterate < 1 || iterate > kLongestIterate) {
        return nullptr;
    }
    const DiagonalMeetings meetings = MeetDiagonal(*chosen, rate, iterate);
    words.clear();
    AppendRecord(words, DiagonalHeader{static_cast<double>(meetings.points),
                                       static_cast<double>(meetings.periods.size())});
    for (const DiagonalCycles& cycles : meetings.periods) {
        AppendRecord(words,
                     DiagonalRow{static_cast<double>(cycles.period), static_cast<double>(cycles.cycles)});
    }
    return words.data();
}

// How the twin's distance changes at `rate`, from `start` (app/distance.h).
// Valid until the next call.
extern "C" const DistanceRecord* VantreelDistanceSummary(double rate, int map, int start) {
    static DistanceRecord record{};
    const RateAccount* const chosen = PageAccount(rate, map, start);
    if (chosen == nullptr) {
        return nullptr;
    }
    const DistanceSummary& summary = chosen->distance;
    record = {static_cast<double>(summary.says), static_cast<double>(summary.first),
              static_cast<double>(summary.last), static_cast<double>(summary.below), summary.factor};
    return &record;
}

// `start` (thousandths of page map `map`'s x range) in the number type that
// `rate` is stepped in, and the twin's start beside it. Valid until the next
// call; null for a map or start the page does not have.
extern "C" const StartsRecord* VantreelStarts(double rate, int map, int start) {
    static StartsRecord record{};
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr || start < 1 || start > kLastStart) {
        return nullptr;
    }
    const MapRanges& ranges = chosen->Ranges();
    const int twin = TwinStart(start);
    record = FrameRates(ranges).Of(rate).single
                 ? StartsRecord{StartOf<float>(ranges, start), StartOf<float>(ranges, twin)}
                 : StartsRecord{StartOf<double>(ranges, start), StartOf<double>(ranges, twin)};
    return &record;
}

// How chaotic the orbit at `rate` is, from `start`. Valid until the next
// call.
extern "C" const LyapunovRecord* VantreelLyapunov(double rate, int map, int start) {
    static LyapunovRecord record{};
    const RateAccount* const chosen = PageAccount(rate, map, start);
    if (chosen == nullptr) {
        return nullptr;
    }
    const RateAccount& account = *chosen;
    const LyapunovSummary& summary = account.lyapunov;
    record = {static_cast<double>(summary.kind),
              summary.lambda,
              summary.growth,
              static_cast<double>(summary.twinSteps),
              static_cast<double>(account.landmark.kind),
              static_cast<double>(account.landmark.n),
              account.landmark.rate};
    return &record;
}

// The orbit's next value after `x` at `rate` under page map `map`, in the
// number type the rate is stepped in: what the page's notes play. NaN for a
// number that is no map.
extern "C" double VantreelNextValue(double rate, int map, double x) {
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return WithPrecision(FrameRates(chosen->Ranges()).Of(rate), [x, chosen](auto r) {
        using F = decltype(r);
        return static_cast<double>(chosen->Step(r, static_cast<F>(x)));
    });
}

// The picture on the canvas: width × height ARGB8888 words, row-major.
extern "C" const CColor* VantreelPixels() { return screen.pixels; }

// The diagram of page map `map` for the view [r1, r2] × [x1, x2], the whole diagram for
// [0, 4] × [0, 1], with its strip of λ beneath: kDiagramWidth ×
// kDiagramPictureHeight pixels, row-major, as the bytes red, green, blue, alpha
// of a canvas's ImageData, so that the page shows them without a copy; kept
// until the next call. With `edges` 1 the diagram's edges are drawn over it.
// Null for a view the map cannot show, or a number that is no map.
extern "C" const CColor* VantreelDiagramPixels(double r1, double r2, double x1, double x2, int map,
                                               int edges) {
    static std::vector<CColor> pixels;
    const DiagramView view{r1, r2, x1, x2};
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr || !IsValidDiagramView(*chosen, view)) {
        return nullptr;
    }
    DrawDiagramAsRgba(*chosen, view, pixels, edges == 1);
    return pixels.data();
}

// The same drawn a few columns at a time, so that the page keeps its frames
// while a deep view is computed (diagram_picture/diagram_columns.h): the pixels, kept
// until the next start, coarse where the view computes more than the whole
// diagram (VantreelDiagramContinue then sharpens them), else already the picture;
// null for a view the map cannot show.
namespace {
DiagramDrawing& TheDiagramDrawing() {
    static DiagramDrawing drawing;
    return drawing;
}
}  // namespace
extern "C" const CColor* VantreelDiagramStart(double r1, double r2, double x1, double x2, int map,
                                              int edges) {
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr || !TheDiagramDrawing().Start(*chosen, DiagramView{r1, r2, x1, x2}, edges == 1)) {
        return nullptr;
    }
    return TheDiagramDrawing().Pixels().data();
}

// About `columns` more columns of the drawing started sharpened; the columns
// still coarse, 0 once the pixels are VantreelDiagramPixels' own.
extern "C" int VantreelDiagramContinue(int columns) { return TheDiagramDrawing().Continue(columns); }

// The rate that a press on column `column` of the view goes to: the
// column's own, on the whole diagram that of sweep frame 2 × column.
extern "C" double VantreelDiagramColumnRate(double r1, double r2, double x1, double x2, int column) {
    return static_cast<double>(
        DiagramColumnRate(DiagramView{r1, r2, x1, x2}, std::clamp(column, 0, kDiagramWidth - 1)));
}

// The runs of sweep frames that share a kind: a RunsHeader, then a RunRow
// for each. Computed once for each map; null for a number that is no map.
extern "C" const double* VantreelDiagramRuns(int map) {
    static std::array<std::vector<double>, kMapKinds.size()> words;
    // (the typed map's, while it is the one typed)
    static std::optional<std::pair<Map, std::vector<double>>> typedWords;
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr) {
        return nullptr;
    }
    if (map == kTypedPageMap) {
        if (!typedWords || typedWords->first != *chosen) {
            typedWords.emplace(*chosen, RunRecords(WholeDiagramRuns(*chosen)));
        }
        return typedWords->second.data();
    }
    std::vector<double>& mine = words[static_cast<std::size_t>(map)];
    if (mine.empty()) {
        mine = RunRecords(WholeDiagramRuns(*chosen));
    }
    return mine.data();
}

// The period-doubling cascade of map `map` (0 logistic, 1 sine, 2 quartic,
// 3 tent): a DoublingHeader, then a DoublingRow for each n = 0 … 12; no rows
// for a map that does not double (the tent) and for a number that is no
// map. Valid until the next call.
extern "C" const double* VantreelPeriodDoubling(int map) {
    static std::vector<double> words;
    const Map* const chosen = PageMap(map);
    words = chosen != nullptr ? Cascade(*chosen) : NoCascade(HumpReason::None);
    return words.data();
}

// What the renormalisation picture of page map `map` shows
// (app/renormalisation.h): for the tent, which has none, 0s. The same at
// every rate. Valid until the next call; null for a number that is no map.
extern "C" const RenormalisationRecord* VantreelRenormalisation(int map) {
    static RenormalisationRecord record{};
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr) {
        return nullptr;
    }
    record = {};
    const Renormalisation& levels = RenormalisationOf(*chosen);
    static_assert(std::size(RenormalisationRecord{}.apart) == kRenormalisationLevels - 1);
    if (levels.shown) {
        record.shown = 1.0;
        record.alpha = levels.alpha;
        record.top = static_cast<double>(levels.top);
        std::copy(levels.apart.begin() + 1, levels.apart.end(), std::begin(record.apart));
    }
    return &record;
}

// The periodic windows of map number `map` in the universal order, and its
// band mergings: a WindowsHeader, a WindowRow for each window, then the
// mergings' rates. None for the tent and for a number that is no map. Valid
// until the next call.
extern "C" const double* VantreelWindows(int map) {
    static std::vector<double> words;
    words.clear();
    const Map* const chosen = PageMap(map);
    const std::vector<PeriodicWindow> none;
    const std::vector<PeriodicWindow>& windows = chosen != nullptr ? PeriodicWindows(*chosen) : none;
    const std::vector<double> noMergings;
    const std::vector<double>& mergings = chosen != nullptr ? BandMergings(*chosen) : noMergings;
    AppendRecord(words,
                 WindowsHeader{static_cast<double>(windows.size()), static_cast<double>(mergings.size()),
                               static_cast<double>(chosen != nullptr ? chosen->Hump() : HumpReason::None)});
    for (const PeriodicWindow& window : windows) {
        double letters = 0.0;
        for (const char letter : window.word) {
            letters = 2.0 * letters + (letter == 'R' ? 1.0 : 0.0);
        }
        AppendRecord(words,
                     WindowRow{static_cast<double>(window.period), letters, window.bornByDoubling ? 1.0 : 0.0,
                               window.onset, window.superstable, window.doubling});
    }
    words.insert(words.end(), mergings.begin(), mergings.end());
    return words.data();
}

// Every record's fields, by which the page reads them (web/records.h).
extern "C" const char* VantreelRecordLayouts() {
    static const std::string text = RecordLayouts();
    return text.c_str();
}

// Every map's periodic windows as CSV text:
// "map,word,period,onset,superstable,doubling". Valid until the next call.
extern "C" const char* VantreelWindowsCsv() {
    static std::string text;
    text = WindowsCsv();
    return text.c_str();
}

// The orbit of page map `map` at `rate` from `start`, and the twin's
// beside it when `twin` is 1, as CSV text: "n,x,rate" or
// "n,x,twin,distance,rate", rows n = 0 ... 72. Valid until the next call;
// null for a map or start the page does not have.
extern "C" const char* VantreelOrbitCsv(double rate, int map, int start, int twin) {
    static std::string text;
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr || start < 1 || start > kLastStart) {
        return nullptr;
    }
    text = OrbitCsv(FrameRates(chosen->Ranges()).Of(rate), start, twin == 1, *chosen);
    return text.c_str();
}

// The numbers of page map `map`'s diagram for the view [r1, r2] × [x1, x2]
// as CSV text, one row for each column:
// "column,rate,lyapunov,period,lowest,highest". Valid until the next call.
// Null for a view the map cannot show, or a number that is no map.
extern "C" const char* VantreelDiagramCsv(double r1, double r2, double x1, double x2, int map) {
    static std::string text;
    const DiagramView view{r1, r2, x1, x2};
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr || !IsValidDiagramView(*chosen, view)) {
        return nullptr;
    }
    text = DiagramCsv(view, *chosen);
    return text.c_str();
}

// Every map's period doublings, as the universality table compares them, as
// CSV text: "map,n,rate,delta,d,alpha". Valid until the next call.
extern "C" const char* VantreelDoublingCsv() {
    static std::string text;
    text = DoublingCsv();
    return text.c_str();
}

// The runs of the view [r1, r2] × [x1, x2] in words, as VantreelDiagramRuns
// gives them: on the whole diagram the sweep's frames (VantreelDiagramRuns' own), on
// a zoomed one its columns, each at its own rate, for page map `map`. Valid
// until the next call; null for a view the map cannot show, or a number
// that is no map.
extern "C" const double* VantreelViewRuns(double r1, double r2, double x1, double x2, int map) {
    static std::vector<double> words;
    const DiagramView view{r1, r2, x1, x2};
    const Map* const chosen = PageMap(map);
    if (chosen == nullptr || !IsValidDiagramView(*chosen, view)) {
        return nullptr;
    }
    if (IsWholeDiagram(view)) {
        return VantreelDiagramRuns(map);
    }
    words = RunRecords(ViewDiagramRuns(*chosen, view));
    return words.data();
}

// Whether page map `map`'s diagram can show the view [r1, r2] × [x1, x2]:
// 1 if it can, 0 if not or for a number that is no map.
extern "C" int VantreelIsValidView(double r1, double r2, double x1, double x2, int map) {
    const Map* const chosen = PageMap(map);
    return chosen != nullptr && IsValidDiagramView(*chosen, DiagramView{r1, r2, x1, x2}) ? 1 : 0;
}

// The frame of map `map`'s sweep whose rate lies inside [r1, r2] nearest
// `rate`, the lower of two as near; -1 when no frame lies inside.
extern "C" int VantreelViewFrame(double r1, double r2, double rate, int map) {
    return NearestFrameInView(PageFrames(map), DiagramView{r1, r2, 0.0, 1.0}, rate);
}

namespace {
std::string ownMapDetail;  // the detail of the last typed map's formula error
}  // namespace

// Whether the map typed on the page, the formula `text` (UTF-8) with r from
// r1 to r2 and x from x1 to x2, can be taken: four numbers, the part that is
// wrong (0 none, 1 the formula, 2 the range of r, 3 the range of x), the
// formula's error code (formula::ErrorCode), the character at which it is
// (from 1), and the range's problem (formula::RangeProblem: 1 not a number,
// 2 empty or reversed, 3 wider than 10⁶). Valid until the next call; the
// error's detail is VantreelCheckOwnMapDetail's.
extern "C" const double* VantreelCheckOwnMap(const char* text, double r1, double r2, double x1, double x2) {
    static std::array<double, 4> answer{};
    const formula::OwnMapCheck check = formula::CheckOwnMap(text != nullptr ? text : "", r1, r2, x1, x2);
    ownMapDetail = check.formula.detail;
    answer = {static_cast<double>(check.part), static_cast<double>(check.formula.code),
              static_cast<double>(check.formula.position), static_cast<double>(check.range)};
    return answer.data();
}

// The offending name, character or number of the last typed map's formula
// error, as typed (UTF-8); empty where there is none.
extern "C" const char* VantreelCheckOwnMapDetail() { return ownMapDetail.c_str(); }

// The stable name of formula error code `code` ("unknown_name"), from which
// the page's words name it.
extern "C" const char* VantreelFormulaErrorKey(int code) {
    return formula::ErrorKey(static_cast<formula::ErrorCode>(code)).data();
}

// Makes the map typed as `text` over rates r1 to r2 and values x1 to x2 the
// page's map number 4, which every answer above then takes: 1 when it does,
// 0 (and the map typed before stays) for a formula or ranges that
// VantreelCheckOwnMap refuses.
extern "C" int VantreelOwnMap(const char* text, double r1, double r2, double x1, double x2) {
    if (text == nullptr || formula::CheckOwnMap(text, r1, r2, x1, x2).part != formula::OwnMapPart::None) {
        return 0;
    }
    Map::Typed typed = Map::FromFormula(text, r1, r2, x1, x2);
    if (!typed.map) {
        return 0;
    }
    TypedMap() = std::move(*typed.map);
    return 1;
}
