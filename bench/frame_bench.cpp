// Costs of the frame path on the real 721 × 720 buffer, with the ratios
// between them measured in the same run.
//
// Usage: vantreel_bench [Google Benchmark flags]. With DISPLAY set, the
// upload and present are also measured through SDL's X11 driver and the
// accelerated (OpenGL) renderer. Exits 1 if a goal below is missed.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/histogram.h"
#include "app/orbit_picture.h"
#include "app/rate_account.h"
#include "diagram/long_run.h"
#include "diagram_picture/diagram_columns.h"
#include "maps/iterate.h"
#include "maps/map.h"
#include "maps/orbit.h"
#include "ratio_reporter.h"
#include "sdl/csdl.h"
#include "sdl/input.h"
#include "sdl/screen.h"

namespace {

constexpr float kOrbitRates[] = {0.5F, 2.0F, 3.5F, 3.99F};
constexpr float kFrameRate = 3.5F;  // a chaotic frame: the most pixels to draw

std::size_t PixelCount() { return static_cast<std::size_t>(screen.width) * screen.height; }

void Register(const std::string& name, void (*body)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name.c_str(), body)->Unit(benchmark::kMicrosecond);
}

// The floor for a clear: std::fill_n over the same buffer. (The colour is a
// local: a fill from a global that the stores might alias is not vectorised.)
void FillFloor(benchmark::State& state) {
    const CColor color = kBackgroundColor;
    for (auto _ : state) {
        std::fill_n(screen.pixels, PixelCount(), color);
        benchmark::DoNotOptimize(screen.pixels);
        benchmark::ClobberMemory();
    }
}

void Memcpy(benchmark::State& state) {
    std::vector<CColor> copy(PixelCount());
    for (auto _ : state) {
        std::memcpy(static_cast<void*>(copy.data()), screen.pixels, PixelCount() * sizeof(CColor));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

void Clear(benchmark::State& state) {
    for (auto _ : state) {
        screen.Clear(kBackgroundColor);
        benchmark::DoNotOptimize(screen.pixels);
        benchmark::ClobberMemory();
    }
}

void SdlFillRect(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(screen.pixels, screen.width, screen.height, 32,
                                                              screen.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        SDL_FillRect(surface, nullptr, kBackgroundColor.Packed());
        benchmark::DoNotOptimize(screen.pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(surface);
}

void DrawOrbitAt(benchmark::State& state, float rate) {
    screen.Clear(kBackgroundColor);
    for (auto _ : state) {
        DrawOrbit(Map::Logistic(), rate, decltype(rate){0.5F}, kLineColor);
        benchmark::ClobberMemory();
    }
}

void UpdateTexture(benchmark::State& state) {
    for (auto _ : state) {
        sdl.UpdateTexture(screen.texture, nullptr, screen.pixels, screen.width * 4);
    }
}

// What the program itself does with the buffer each frame: clear, draw, upload.
void FrameWork(benchmark::State& state) {
    for (auto _ : state) {
        DrawFrame(kFrameRate, OrbitFrame(Map::Logistic()));
        sdl.UpdateTexture(screen.texture, nullptr, screen.pixels, screen.width * 4);
    }
}

void Present(benchmark::State& state) {
    DrawFrame(kFrameRate, OrbitFrame(Map::Logistic()));
    for (auto _ : state) {
        screen.Present();
    }
}

// Present's upload and copy through a streaming texture instead of the static
// one, for comparison only: the program keeps its static texture.
void PresentStreaming(benchmark::State& state) {
    SDL_Texture* streaming = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, screen.width, screen.height);
    if (streaming == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    DrawFrame(kFrameRate, OrbitFrame(Map::Logistic()));
    for (auto _ : state) {
        SDL_UpdateTexture(streaming, nullptr, screen.pixels, screen.width * 4);
        SDL_RenderCopy(screen.renderer, streaming, nullptr, nullptr);
        SDL_RenderPresent(screen.renderer);
    }
    SDL_DestroyTexture(streaming);
}

// One pass of the frame loop without its sleep.
void WholeFrame(benchmark::State& state) {
    float rate = 0.0F;
    for (auto _ : state) {
        DrawFrame(rate, OrbitFrame(Map::Logistic()));
        screen.Present();
        while (input.Poll()) {
        }
        rate = NextRate(rate);
    }
}

// The diagram with its strip into a buffer kept from call to call, as the
// page draws it: the floor for the page's own figure of the same views; and
// the other maps' whole diagrams beside the logistic map's.
constexpr struct {
    const char* name;
    DiagramView view;
    MapKind map;
} kDiagrams[] = {
    {"diagram/whole", DiagramView{}, MapKind::Logistic},
    {"diagram/zoomed", DiagramView{3.82, 3.87, 0.0, 1.0}, MapKind::Logistic},
    {"diagram/panned", DiagramView{3.5, 3.6, 0.3, 0.9}, MapKind::Logistic},
    // 1e-10 wide around r∞ in double precision, with its deeper warm-up and
    // more plotted values.
    {"diagram/deep", DiagramView{3.56994567182094, 3.56994567192094, 0.49, 0.51}, MapKind::Logistic},
    {"diagram/sine", DiagramView{}, MapKind::Sine},
    {"diagram/quartic", DiagramView{}, MapKind::Quartic},
    {"diagram/tent", DiagramView{}, MapKind::Tent},
};

void Diagram(benchmark::State& state, const DiagramView& view, MapKind map) {
    std::vector<CColor> pixels;
    for (auto _ : state) {
        DrawDiagram(Map::Of(map), view, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// A map typed as a formula, run by its program: the logistic map typed,
// its whole map and a zoomed view beside the built-in's, and the page's
// cosine preset over its own ranges.
struct TypedMap {
    const char* text;
    MapRanges ranges;
};
constexpr TypedMap kTypedLogistic{"r*x*(1-x)", {0.0, 4.0, 0.0, 1.0}};
constexpr TypedMap kTypedCosine{"r*cos(x)", {0.0, 3.0, -3.0, 3.0}};

void TypedDiagram(benchmark::State& state, const TypedMap& map, const DiagramView& view) {
    const Map typed =
        *Map::FromFormula(map.text, map.ranges.r1, map.ranges.r2, map.ranges.x1, map.ranges.x2).map;
    std::vector<CColor> pixels;
    for (auto _ : state) {
        DrawDiagram(typed, view, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The course's figures, each drawn whole: the histogram's 101,000 steps, the
// cobweb of f⁸ through every column, and where f⁸ meets the diagonal.
void DrawFigure(benchmark::State& state, const FrameOptions& options, float rate) {
    for (auto _ : state) {
        DrawFrame(rate, options);
        benchmark::DoNotOptimize(screen.pixels);
        benchmark::ClobberMemory();
    }
}

// The histogram's floor: its 101,000 steps of the logistic map in double
// precision, with nothing counted.
void HistogramSteps(benchmark::State& state) {
    for (auto _ : state) {
        double x = 0.5;
        for (int k = 0; k < kHistogramWarmUp + kHistogramCounted; ++k) {
            x = LogisticMap::At(3.998, x).f;
        }
        benchmark::DoNotOptimize(x);
    }
}

// The account of one frame (its long run, words, twin, distance and
// histogram), and the diagram's table of the whole sweep, which finds the
// long run of each of its 2,000 frames.
void Account(benchmark::State& state, MapKind map, int frame) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(AccountOf(Map::Of(map), FrameRate(frame), kDefaultStart).histogram.points);
    }
}

void WholeTable(benchmark::State& state, MapKind map) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(WholeDiagramRuns(Map::Of(map)).size());
    }
}

void Diagonal(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeetDiagonal(Map::Logistic(), 3.83F, kLongestIterate).points);
    }
}

void RunOn(const char* videoDriver, const char* renderDriver, const std::string& suffix,
           RatioReporter& reporter, bool memoryBenchmarks) {
    setenv("SDL_VIDEODRIVER", videoDriver, 1);
    if (renderDriver != nullptr) {
        setenv("SDL_RENDER_DRIVER", renderDriver, 1);
    } else {
        unsetenv("SDL_RENDER_DRIVER");
    }
    screen.Open("Vantreel benchmark", kScreenWidth, kScreenHeight);
    screen.CreateBuffer();

    benchmark::ClearRegisteredBenchmarks();
    if (memoryBenchmarks) {
        Register("fill_floor", FillFloor);
        Register("memcpy", Memcpy);
        Register("clear", Clear);
        Register("sdl_fill_rect", SdlFillRect);
        for (const float rate : kOrbitRates) {
            char name[32];
            std::snprintf(name, sizeof name, "draw_orbit/%.2f", static_cast<double>(rate));
            benchmark::RegisterBenchmark(name, DrawOrbitAt, rate)->Unit(benchmark::kMicrosecond);
        }
        Register("frame_work" + suffix, FrameWork);
        for (const auto& diagram : kDiagrams) {
            benchmark::RegisterBenchmark(diagram.name, Diagram, diagram.view, diagram.map)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark("diagram/typed_whole", TypedDiagram, kTypedLogistic, DiagramView{})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("diagram/typed_zoomed", TypedDiagram, kTypedLogistic,
                                     DiagramView{3.82, 3.87, 0.0, 1.0})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("diagram/typed_cosine", TypedDiagram, kTypedCosine,
                                     DiagramView{0.0, 3.0, -3.0, 3.0})
            ->Unit(benchmark::kMillisecond);
        FrameOptions histogram = OrbitFrame(Map::Logistic());
        histogram.view = FrameView::Histogram;
        FrameOptions cobweb = OrbitFrame(Map::Logistic());
        cobweb.view = FrameView::Cobweb;
        cobweb.cobwebN = kLongestIterate;
        benchmark::RegisterBenchmark("figure/histogram", DrawFigure, histogram, 3.998F)
            ->Unit(benchmark::kMillisecond);
        histogram.map = Map::Of(MapKind::Sine);
        benchmark::RegisterBenchmark("figure/histogram_sine", DrawFigure, histogram, 3.998F)
            ->Unit(benchmark::kMillisecond);
        Register("figure/histogram_steps", HistogramSteps);
        benchmark::RegisterBenchmark("figure/cobweb_f8", DrawFigure, cobweb, 3.83F)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("figure/diagonal_f8", Diagonal)->Unit(benchmark::kMillisecond);
        // The renormalisation picture once its levels are computed: what each
        // frame draws.
        FrameOptions renormalisation = OrbitFrame(Map::Logistic());
        renormalisation.view = FrameView::Renormalisation;
        benchmark::RegisterBenchmark("figure/renormalisation", DrawFigure, renormalisation, 3.8F)
            ->Unit(benchmark::kMillisecond);
        // r = 3.800 (chaos), 3.000 (a 2-cycle reached after some 160,000 steps).
        for (const int frame : {1900, 1500}) {
            benchmark::RegisterBenchmark(("account/frame_" + std::to_string(frame)).c_str(), Account,
                                         MapKind::Logistic, frame)
                ->Unit(benchmark::kMillisecond);
        }
        for (const MapKind map : kMapKinds) {
            benchmark::RegisterBenchmark(("account/whole_table_" + std::string(MapId(map))).c_str(),
                                         WholeTable, map)
                ->Unit(benchmark::kMillisecond);
        }
    }
    Register("update_texture" + suffix, UpdateTexture);
    Register("present" + suffix, Present);
    Register("present_streaming" + suffix, PresentStreaming);
    Register("whole_frame" + suffix, WholeFrame);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    screen.Close();
}

// Prints a ratio against its goal; true unless it was measured and missed.
bool Goal(const char* what, double numerator, double denominator, double limit) {
    if (numerator <= 0.0 || denominator <= 0.0) {
        std::printf("  %-62s not run\n", what);
        return true;
    }
    const double ratio = numerator / denominator;
    const bool met = ratio <= limit;
    std::printf("  %-62s %7.3f   goal <= %.2f  %s\n", what, ratio, limit, met ? "met" : "MISSED");
    return met;
}

void Figure(const char* what, double numerator, double denominator, const char* unit) {
    if (numerator > 0.0 && denominator > 0.0) {
        std::printf("  %-62s %7.3f   %s\n", what, numerator / denominator, unit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(isatty(STDOUT_FILENO) != 0);
    RunOn("dummy", "software", "/software", reporter, true);
    const char* display = std::getenv("DISPLAY");
    const bool mesa = display != nullptr && *display != '\0';
    if (mesa) {
        RunOn("x11", nullptr, "/mesa", reporter, false);
    }

    const auto ns = [&reporter](const std::string& name) { return reporter.Nanoseconds(name); };
    const double floor = ns("fill_floor");
    const double clear = ns("clear");
    std::printf("\nRatios, all from this run:\n");
    bool met = Goal("clear / fill_floor", clear, floor, 1.10);
    met = Goal("clear / sdl_fill_rect", clear, ns("sdl_fill_rect"), 0.80) && met;
    for (const float rate : kOrbitRates) {
        char name[32];
        char label[64];
        std::snprintf(name, sizeof name, "draw_orbit/%.2f", static_cast<double>(rate));
        std::snprintf(label, sizeof label, "%s / clear", name);
        met = Goal(label, ns(name), clear, 0.05) && met;
    }
    met = Goal("frame_work/software / (fill_floor + memcpy)", ns("frame_work/software"), floor + ns("memcpy"),
               1.25) &&
          met;
    Figure("figure/histogram / figure/histogram_steps", ns("figure/histogram"), ns("figure/histogram_steps"),
           "x");
    Figure("figure/histogram / frame_work/software", ns("figure/histogram"), ns("frame_work/software"), "x");
    Figure("diagram/deep / diagram/whole", ns("diagram/deep"), ns("diagram/whole"), "x");
    Figure("the typed map's whole diagram r*x*(1-x) / the logistic map's", ns("diagram/typed_whole"),
           ns("diagram/whole"), "x");
    Figure("the typed map's zoomed diagram r*x*(1-x) / the logistic map's", ns("diagram/typed_zoomed"),
           ns("diagram/zoomed"), "x");
    Figure("the typed map's whole diagram r*cos(x) / the logistic map's", ns("diagram/typed_cosine"),
           ns("diagram/whole"), "x");
    Figure("figure/cobweb_f8 / frame_work/software", ns("figure/cobweb_f8"), ns("frame_work/software"), "x");
    Figure("update_texture/software / memcpy", ns("update_texture/software"), ns("memcpy"), "x");
    Figure("present/software / memcpy", ns("present/software"), ns("memcpy"), "x");
    Figure("present_streaming/software / present/software", ns("present_streaming/software"),
           ns("present/software"), "x");
    Figure("whole_frame/software / 16 ms sleep", ns("whole_frame/software"), 16e6, "of the sleep");
    if (mesa) {
        Figure("update_texture/mesa / memcpy", ns("update_texture/mesa"), ns("memcpy"), "x");
        Figure("present/mesa / memcpy", ns("present/mesa"), ns("memcpy"), "x");
        Figure("present_streaming/mesa / present/mesa", ns("present_streaming/mesa"), ns("present/mesa"),
               "x");
        Figure("whole_frame/mesa / 16 ms sleep", ns("whole_frame/mesa"), 16e6, "of the sleep");
        Figure("program's part of whole_frame/mesa: (clear + draw_orbit/3.50) / whole",
               clear + ns("draw_orbit/3.50"), ns("whole_frame/mesa"), "");
    }
    benchmark::Shutdown();
    return met ? 0 : 1;
}
