// A typed formula's cost against a built-in map's: 1000 columns of the
// diagram's rates, each stepped 2000 times, in lanes of four floats, with
// the ratio between them measured in the same run.
//
// Usage: formula_bench [Google Benchmark flags].

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formula/evaluate.h"
#include "formula/parse.h"
#include "maps/lanes.h"
#include "maps/maps.h"
#include "ratio_reporter.h"

namespace {

constexpr int kColumns = 1000;
constexpr int kSteps = 2000;
// 1000 columns in lanes of four make 250 vectors with none left over; a column count that the
// lanes do not divide would lose its last columns here.
constexpr int kVectors = kColumns / kFloatLanes;

// The sweep's rates across [0, 4], and x₀ = ½ in every column.
struct Columns {
    std::vector<Floats> rate = std::vector<Floats>(kVectors);
    std::vector<Floats> x = std::vector<Floats>(kVectors);
    Columns() {
        for (int v = 0; v < kVectors; ++v) {
            for (int lane = 0; lane < kFloatLanes; ++lane) {
                // The last column, v = 249 and lane 3, is number 999 and gets the rate 3.996.
                rate[v][lane] = 4.0F * static_cast<float>(v * kFloatLanes + lane) / kColumns;
                x[v][lane] = 0.5F;
            }
        }
    }
};

template <typename Map>
void BuiltIn(benchmark::State& state) {
    // Built once, outside the timed loop: each iteration goes on from the x the last one left.
    Columns columns;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            // All columns take one step before any takes the next, as in Typed, so that the two
            // times compare like work.
            for (int v = 0; v < kVectors; ++v) {
                columns.x[v] = Map::Step(columns.rate[v], columns.x[v]);
            }
        }
        // Marks the results as used and memory as read, so that the compiler cannot drop the
        // steps.
        benchmark::DoNotOptimize(columns.x.data());
        benchmark::ClobberMemory();
    }
}

// The typed formula's program, run a step at a time over all the columns.
void Typed(benchmark::State& state, const std::string& text) {
    const formula::Compiled compiled = formula::CompileFormula(text);
    if (!compiled.program) {
        // With no program to run, the benchmark is reported as failed and returns before its loop.
        state.SkipWithError(formula::Describe(compiled.error).c_str());
        return;
    }
    // Compiling the formula and setting up the evaluator stay outside the timing, which covers the
    // steps alone.
    formula::Evaluator<Floats> evaluator(*compiled.program, kVectors);
    Columns columns;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            // x is both input and output, so each run feeds the next.
            evaluator.Run(columns.rate.data(), columns.x.data(), columns.x.data(), kVectors);
        }
        benchmark::DoNotOptimize(columns.x.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The names given here are the keys that the ratios look up below, so both must change
    // together.
    benchmark::RegisterBenchmark("logistic_map_step", BuiltIn<LogisticMap>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sine_map_step", BuiltIn<SineMap>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("typed/r*x*(1-x)", [](benchmark::State& state) {
        Typed(state, "r*x*(1-x)");
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("typed/r*cos(x)", [](benchmark::State& state) {
        Typed(state, "r*cos(x)");
    })->Unit(benchmark::kMillisecond);
    RatioReporter reporter(isatty(STDOUT_FILENO) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios, all from this run (1000 columns x 2000 steps in lanes of 4 floats):\n");
    const auto ratio = [&reporter](const std::string& typed, const std::string& builtIn) {
        const double numerator = reporter.Nanoseconds(typed);
        const double denominator = reporter.Nanoseconds(builtIn);
        // A ratio with a time that is not positive is left out, which also keeps the division from
        // a zero denominator.
        if (numerator > 0.0 && denominator > 0.0) {
            std::printf("  %-42s %7.2f x   (%.3f ms / %.3f ms)\n", (typed + " / " + builtIn).c_str(),
                        numerator / denominator, numerator * 1e-6, denominator * 1e-6);
        }
    };
    ratio("typed/r*x*(1-x)", "logistic_map_step");
    ratio("typed/r*cos(x)", "logistic_map_step");
    ratio("typed/r*cos(x)", "sine_map_step");
    benchmark::Shutdown();
    return 0;
}
