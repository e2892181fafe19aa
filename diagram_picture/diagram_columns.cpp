#include "diagram_picture/diagram_columns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "diagram/lyapunov.h"
#include "diagram_picture/edges.h"
#include "diagram_picture/shade.h"
#include "diagram_picture/strip.h"
#include "maps/lanes.h"
#include "maps/map.h"
#include "maps/orbit.h"

namespace {

// The warm-up steps kWarmUpVectors vectors of columns together: each step
// waits on the one before, two multiplies deep, and five independent chains
// keep the processor busy meanwhile, in 10 of its 16 vector registers.
constexpr int kWarmUpVectors = 5;
constexpr int kWarmUpColumns = kWarmUpVectors * kFloatLanes;
static_assert(kDiagramWidth % kWarmUpColumns == 0, "whole groups of columns");

// The plotted values are then stepped, counted and multiplied into λ's
// product kPlotColumns columns at a time; the other work of each step hides
// its latency. Their counts live in one small table, a row's counts side by
// side, so that a row of the block's pixels is written at once.
constexpr int kPlotVectors = 2;
constexpr int kPlotColumns = kPlotVectors * kFloatLanes;
constexpr int kPairs = kPlotColumns / kDoubleLanes;
static_assert(kDiagramWidth % kPlotColumns == 0, "whole blocks of columns");
// Values outside the view are counted on a row past the picture.
constexpr int kOutsideRow = kDiagramHeight;

// Each half of the product of λ's factors (even values, odd values) is
// renormalised after every kRenormaliseEvery values, to a mantissa in [1, 2)
// and a running sum of powers of two. Every map's factor |f′(x)| lies
// between 2^-100 (r ≥ 2^-24, and |x − ½| ≥ 2^-25 for a float x ≠ ½) and 8,
// or is 0, so that four of them can neither overflow nor leave the normal
// doubles.
constexpr int kRenormaliseEvery = 8;
static_assert(kDiagramPlotted % kRenormaliseEvery == 0, "the last value ends a renormalisation");

constexpr int kMantissaBits = 52;
constexpr std::uint64_t kExponentMask = 0x7ff;
constexpr std::uint64_t kExponentBias = 1023;
constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << kMantissaBits) - 1;
constexpr std::uint64_t kOne = kExponentBias << kMantissaBits;

// Moves the power of two of each lane of `product` into `exponent` (as a
// count biased by kExponentBias per call), leaving |product| in [1, 2). A
// product of 0 must be caught before: its bits read as a power.
void Renormalise(Doubles& product, Bits& exponent) {
    const Bits bits = BitsOf<Bits>(product);
    exponent += (bits >> kMantissaBits) & kExponentMask;
    product = BitsOf<Doubles>((bits & kMantissaMask) | kOne);
}

// The row of each lane of `x`, as DiagramRow gives it, or kOutsideRow. Where
// the view's height is 1 (every view of all the values) the division is
// left out, as dividing by 1 is exact.
template <bool kDivide>
[[nodiscard]] Doubles RowsOf(Doubles x, const DiagramView& view) {
    const Bits inside = BitsOf<Bits>(x >= view.x1) & BitsOf<Bits>(x <= view.x2);
    return Select(inside, DiagramRowAt<kDivide>(view, x), Doubles{} + kOutsideRow);
}

// λ of each lane from its halves of the product, their powers of two in
// `exponent` over `renormalised` renormalisations, and `count` factors.
void LambdaOfLanes(const Doubles (&product)[2], Bits exponent, Bits zero, int renormalised, int count,
                   double* lambda) {
    static const double kLn2 = std::log(2.0);
    const auto biasOfAll = static_cast<std::int64_t>(
        std::uint64_t{2} * static_cast<std::uint64_t>(renormalised) * kExponentBias);
    for (std::ptrdiff_t lane = 0; lane < kDoubleLanes; ++lane) {
        const auto power = static_cast<std::int64_t>(exponent[lane]) - biasOfAll;
        lambda[lane] = zero[lane] != 0 ? -std::numeric_limits<double>::infinity()
                                       : (std::log(product[0][lane]) + std::log(product[1][lane]) +
                                          static_cast<double>(power) * kLn2) /
                                             count;
    }
}

// λ's products for kPairs pairs of lanes, each in two halves (the even
// factors and the odd ones, so that in unrolled steps each half is known to
// the compiler), their powers of two moved into `exponent` every
// kRenormaliseEvery factors, and whether a factor was 0.
template <int kPairs>
struct LambdaProducts {
    Doubles half[kPairs][2];
    Bits exponent[kPairs];
    Bits zero[kPairs];

    LambdaProducts() {
#pragma GCC unroll 8
        for (std::ptrdiff_t p = 0; p < kPairs; ++p) {
            half[p][0] = Doubles{} + 1.0;
            half[p][1] = Doubles{} + 1.0;
            exponent[p] = Bits{};
            zero[p] = Bits{};
        }
    }
    // After each kRenormaliseEvery factors: a 0 noted, each half back in [1, 2).
    void RenormaliseAll() {
#pragma GCC unroll 8
        for (std::ptrdiff_t p = 0; p < kPairs; ++p) {
            zero[p] |= BitsOf<Bits>(half[p][0] == 0.0) | BitsOf<Bits>(half[p][1] == 0.0);
            Renormalise(half[p][0], exponent[p]);
            Renormalise(half[p][1], exponent[p]);
        }
    }
    // λ of every lane after `count` factors, lane by lane into `lambda`.
    void Lambdas(int count, double* lambda) const {
        for (std::ptrdiff_t p = 0; p < kPairs; ++p) {
            LambdaOfLanes(half[p], exponent[p], zero[p], count / kRenormaliseEvery, count,
                          lambda + p * kDoubleLanes);
        }
    }
};

// A typed map's slopes, for λ: the values of `kColumns` columns over
// kRenormaliseEvery steps gathered, then one run of its program over them
// all (formula/slopes.h), which costs its interpretation once for the lot.
template <int kColumns>
struct SlopeBatch {
    static constexpr int kSize = kRenormaliseEvery * kColumns;
    std::array<double, kSize> rates{};
    std::array<double, kSize> values{};
    std::array<double, kSize> slopes{};

    // Column c's rate, the same at every step.
    template <typename Rate>
    explicit SlopeBatch(Rate rate) {
        for (int i = 0; i < kSize; ++i) {
            rates[static_cast<std::size_t>(i)] = rate(i % kColumns);
        }
    }
    [[nodiscard]] static std::size_t At(std::ptrdiff_t step, std::ptrdiff_t column) {
        return static_cast<std::size_t>(step * kColumns + column);
    }
    void Run(const FormulaKernel& kernel) {
        kernel.SlopeValues(rates.data(), values.data(), slopes.data(), kSize);
    }
    // The slopes of columns `column` and `column` + 1 at `step`.
    [[nodiscard]] Doubles Pair(std::ptrdiff_t step, std::ptrdiff_t column) const {
        return Doubles{slopes[At(step, column)], slopes[At(step, column) + 1]};
    }
};

// One block of a built-in map's columns from their warmed-up values `x`: each
// plotted value counted on its row in `hits` (row-major, kPlotColumns counts
// a row), and λ of each column written to `lambda`. Every loop inside a step
// is unrolled, so that the block's state stays in registers.
template <bool kDivide, typename Kernel>
void PlotBlock(const Kernel& kernel, const DiagramView& view, const Floats* rate, const Floats* x,
               std::uint16_t* hits, double* lambda) {
    Floats r[kPlotVectors];
    Floats chain[kPlotVectors];
    Doubles wideRate[kPairs];
#pragma GCC unroll 8
    for (std::ptrdiff_t v = 0; v < kPlotVectors; ++v) {
        r[v] = rate[v];
        chain[v] = x[v];
        wideRate[2 * v] = Widen<0>(r[v]);
        wideRate[2 * v + 1] = Widen<1>(r[v]);
    }
    LambdaProducts<kPairs> products;

    for (int k = 0; k < kDiagramPlotted; k += kRenormaliseEvery) {
        // Four steps to an iteration, which keeps each value's half of the
        // product (j % 2) known to the compiler: about as fast as all eight,
        // and 3 KB less of the page's module, gzipped.
#pragma GCC unroll 4
        for (std::ptrdiff_t j = 0; j < kRenormaliseEvery; ++j) {
#pragma GCC unroll 8
            for (std::ptrdiff_t v = 0; v < kPlotVectors; ++v) {
                chain[v] = kernel.Step(r[v], chain[v]);
            }
#pragma GCC unroll 8
            for (std::ptrdiff_t v = 0; v < kPlotVectors; ++v) {
                const Doubles low = Widen<0>(chain[v]);
                const Doubles high = Widen<1>(chain[v]);
                products.half[2 * v][j % 2] *= kernel.Slope(wideRate[2 * v], low);
                products.half[2 * v + 1][j % 2] *= kernel.Slope(wideRate[2 * v + 1], high);
                const Ints at =
                    Truncate(RowsOf<kDivide>(low, view), RowsOf<kDivide>(high, view)) * kPlotColumns +
                    Ints{0, 1, 2, 3} + static_cast<int>(v) * kFloatLanes;
#pragma GCC unroll 4
                for (std::ptrdiff_t lane = 0; lane < kFloatLanes; ++lane) {
                    ++hits[at[lane]];
                }
            }
        }
        products.RenormaliseAll();
    }
    products.Lambdas(kDiagramPlotted, lambda);
}

// A typed map's columns are plotted kTypedColumns at a time: each step is
// one run of its program over all their lanes, as the warm-up's is over every
// column, so that each operation's dispatch is paid once for many vectors
// rather than once for two. (Of 20, 40, 100, 200 and all 1,000 columns at
// once, whose counts leave the caches, 40 to 200 were about as fast:
// docs/performance.md.)
constexpr int kTypedColumns = 40;
constexpr int kTypedVectors = kTypedColumns / kFloatLanes;
constexpr int kTypedPairs = kTypedColumns / kDoubleLanes;
static_assert(kDiagramWidth % kTypedColumns == 0, "whole blocks of columns");

// PlotBlock for a typed map's kTypedColumns columns: the same values, rows,
// counts and λ, each column's factors in the same order.
template <bool kDivide>
void PlotTypedBlock(const FormulaKernel& kernel, const DiagramView& view, const Floats* rate, const Floats* x,
                    std::uint16_t* hits, double* lambda) {
    Floats r[kTypedVectors];
    Floats chain[kTypedVectors];
    for (std::ptrdiff_t v = 0; v < kTypedVectors; ++v) {
        r[v] = rate[v];
        chain[v] = x[v];
    }
    LambdaProducts<kTypedPairs> products;
    using Batch = SlopeBatch<kTypedColumns>;
    Batch batch(
        [&r](int column) { return static_cast<double>(r[column / kFloatLanes][column % kFloatLanes]); });
    for (int k = 0; k < kDiagramPlotted; k += kRenormaliseEvery) {
        for (std::ptrdiff_t j = 0; j < kRenormaliseEvery; ++j) {
            kernel.StepLanes(r, chain, kTypedVectors);
            double* values = &batch.values[Batch::At(j, 0)];
            for (std::ptrdiff_t v = 0; v < kTypedVectors; ++v) {
                const Doubles low = Widen<0>(chain[v]);
                const Doubles high = Widen<1>(chain[v]);
                std::memcpy(values + v * kFloatLanes, &low, sizeof low);
                std::memcpy(values + v * kFloatLanes + kDoubleLanes, &high, sizeof high);
                const Ints at =
                    Truncate(RowsOf<kDivide>(low, view), RowsOf<kDivide>(high, view)) * kTypedColumns +
                    Ints{0, 1, 2, 3} + static_cast<int>(v) * kFloatLanes;
#pragma GCC unroll 4
                for (std::ptrdiff_t lane = 0; lane < kFloatLanes; ++lane) {
                    ++hits[at[lane]];
                }
            }
        }
        batch.Run(kernel);
        for (std::ptrdiff_t j = 0; j < kRenormaliseEvery; ++j) {
            for (std::ptrdiff_t p = 0; p < kTypedPairs; ++p) {
                products.half[p][j % 2] *= batch.Pair(j, p * kDoubleLanes);
            }
        }
        products.RenormaliseAll();
    }
    products.Lambdas(kDiagramPlotted, lambda);
}

// Every block of kColumns columns counted by `plot(first, hits)` into
// `hits` (row-major, kColumns counts a row, and the row past the picture:
// (kDiagramHeight + 1) · kColumns counts), then shaded into `pixels` by `shades`.
template <int kColumns, typename Shades, typename Plot>
void PlotColumns(const Shades& shades, std::uint16_t* hits, CColor* pixels, Plot plot) {
    static_assert(kColumns * sizeof(std::uint16_t) % sizeof(std::uint64_t) == 0, "whole words a row");
    // Most of a block's rows are empty: those are written black at once.
    static const std::array<CColor, kColumns> black = [&shades] {
        std::array<CColor, kColumns> row{};
        row.fill(shades[0]);
        return row;
    }();
    for (int first = 0; first < kDiagramWidth; first += kColumns) {
        std::fill_n(hits, std::size_t{kDiagramHeight + 1} * kColumns, std::uint16_t{0});
        plot(first, hits);
        for (std::size_t row = 0; row < kDiagramHeight; ++row) {
            const std::uint16_t* counts = &hits[row * kColumns];
            CColor* line = pixels + row * kDiagramWidth + first;
            std::array<std::uint64_t, kColumns * sizeof(std::uint16_t) / sizeof(std::uint64_t)> words{};
            std::memcpy(words.data(), counts, sizeof words);
            if (std::none_of(words.begin(), words.end(), [](std::uint64_t word) { return word != 0; })) {
                std::memcpy(line, black.data(), sizeof black);
                continue;
            }
            for (std::size_t c = 0; c < kColumns; ++c) {
                line[c] = shades[counts[c]];
            }
        }
    }
}

// DrawDiagramColumns for the map's kernel, its orbits from `start`.
template <typename Kernel>
std::array<double, kDiagramWidth> DrawColumns(const Kernel& kernel, float start, const DiagramView& view,
                                              const std::array<float, kDiagramWidth>& rates, CColor* pixels) {
    // A pixel holds at most every plotted value of its column.
    static const std::array<CColor, kDiagramPlotted + 1> shades = [] {
        std::array<CColor, kDiagramPlotted + 1> table{};
        for (std::size_t hits = 0; hits < table.size(); ++hits) {
            table[hits] = DiagramShade(static_cast<std::uint16_t>(hits));
        }
        return table;
    }();

    // Every column's orbit from 0.5 through the warm-up, lane by lane.
    constexpr int kVectors = kDiagramWidth / kFloatLanes;
    std::array<Floats, kVectors> rate{};
    std::memcpy(rate.data(), rates.data(), sizeof rate);
    std::array<Floats, kVectors> x{};
    x.fill(Floats{} + start);
    if constexpr (std::is_same_v<Kernel, FormulaKernel>) {
        // A typed map's program steps every column at once.
        for (int k = 0; k < kDiagramWarmUp; ++k) {
            kernel.StepLanes(rate.data(), x.data(), kVectors);
        }
    }
    for (int first = 0; first < kVectors && !std::is_same_v<Kernel, FormulaKernel>; first += kWarmUpVectors) {
        Floats r[kWarmUpVectors];
        Floats chain[kWarmUpVectors];
        for (int v = 0; v < kWarmUpVectors; ++v) {
            r[v] = rate[first + v];
            chain[v] = x[first + v];
        }
        for (int k = 0; k < kDiagramWarmUp; ++k) {
#pragma GCC unroll 8
            for (int v = 0; v < kWarmUpVectors; ++v) {
                chain[v] = kernel.Step(r[v], chain[v]);
            }
        }
        for (int v = 0; v < kWarmUpVectors; ++v) {
            x[first + v] = chain[v];
        }
    }

    const bool divide = view.x2 - view.x1 != 1.0;
    std::array<double, kDiagramWidth> lyapunov{};
    if constexpr (std::is_same_v<Kernel, FormulaKernel>) {
        std::vector<std::uint16_t> hits(std::size_t{kDiagramHeight + 1} * kTypedColumns);
        PlotColumns<kTypedColumns>(shades, hits.data(), pixels, [&](int first, std::uint16_t* block) {
            const int vector = first / kFloatLanes;
            if (divide) {
                PlotTypedBlock<true>(kernel, view, &rate[vector], &x[vector], block, &lyapunov[first]);
            } else {
                PlotTypedBlock<false>(kernel, view, &rate[vector], &x[vector], block, &lyapunov[first]);
            }
        });
    } else {
        std::array<std::uint16_t, std::size_t{kDiagramHeight + 1} * kPlotColumns> hits{};
        PlotColumns<kPlotColumns>(shades, hits.data(), pixels, [&](int first, std::uint16_t* block) {
            const int vector = first / kFloatLanes;
            if (divide) {
                PlotBlock<true>(kernel, view, &rate[vector], &x[vector], block, &lyapunov[first]);
            } else {
                PlotBlock<false>(kernel, view, &rate[vector], &x[vector], block, &lyapunov[first]);
            }
        });
    }
    return lyapunov;
}

// A zoomed view's columns in double precision, kDeepColumns at a time: each
// pair of lanes through the warm-up, then its plotted values counted on
// their rows (as many as `counts` says) and multiplied into λ's product.
constexpr int kDeepVectors = 4;
constexpr int kDeepColumns = kDeepVectors * kDoubleLanes;
static_assert(kDiagramWidth % kDeepColumns == 0, "whole blocks of columns");

template <typename Kernel>
void DeepBlock(const Kernel& kernel, double start, const DiagramView& view, DiagramCounts counts,
               const double* rates, std::uint32_t* hits, double* lambda) {
    Doubles r[kDeepVectors];
    Doubles chain[kDeepVectors];
#pragma GCC unroll 8
    for (std::ptrdiff_t v = 0; v < kDeepVectors; ++v) {
        r[v] = Doubles{rates[2 * v], rates[2 * v + 1]};
        chain[v] = Doubles{} + start;
    }
    for (int k = 0; k < counts.warmUp; ++k) {
#pragma GCC unroll 8
        for (std::ptrdiff_t v = 0; v < kDeepVectors; ++v) {
            chain[v] = kernel.Step(r[v], chain[v]);
        }
    }
    LambdaProducts<kDeepVectors> products;
    for (int k = 0; k < counts.plotted; k += kRenormaliseEvery) {
        // Two steps to an iteration keep each value's half of the product
        // known to the compiler, in less of the page's module than four.
#pragma GCC unroll 2
        for (std::ptrdiff_t j = 0; j < kRenormaliseEvery; ++j) {
#pragma GCC unroll 8
            for (std::ptrdiff_t v = 0; v < kDeepVectors; ++v) {
                chain[v] = kernel.Step(r[v], chain[v]);
                products.half[v][j % 2] *= kernel.Slope(r[v], chain[v]);
                const Doubles row = RowsOf<true>(chain[v], view);
#pragma GCC unroll 2
                for (std::ptrdiff_t lane = 0; lane < kDoubleLanes; ++lane) {
                    ++hits[static_cast<std::ptrdiff_t>(row[lane]) * kDeepColumns + 2 * v + lane];
                }
            }
        }
        products.RenormaliseAll();
    }
    products.Lambdas(counts.plotted, lambda);
}

// DeepBlock for a typed map's kColumns columns: the warm-up one run of its
// program over all their lanes a step, then each plotted value's step and
// slope from one run (FormulaKernel::StepAndSlopeValues), the same values,
// rows, counts and λ. The first plotted value is the warm-up's one step more;
// each run then counts its values and steps them to the next.
template <int kColumns>
void DeepTypedBlock(const FormulaKernel& kernel, double start, const DiagramView& view, DiagramCounts counts,
                    const double* rates, std::uint32_t* hits, double* lambda) {
    constexpr int kVectors = kColumns / kDoubleLanes;
    Doubles r[kVectors];
    Doubles lanes[kVectors];
    for (std::ptrdiff_t v = 0; v < kVectors; ++v) {
        r[v] = Doubles{rates[2 * v], rates[2 * v + 1]};
        lanes[v] = Doubles{} + start;
    }
    for (int k = 0; k <= counts.warmUp; ++k) {
        kernel.StepLanes(r, lanes, kVectors);
    }
    std::array<double, kColumns> x{};
    std::memcpy(x.data(), lanes, sizeof lanes);
    std::array<double, kColumns> slopes{};
    LambdaProducts<kVectors> products;
    for (int k = 0; k < counts.plotted; k += kRenormaliseEvery) {
        for (std::ptrdiff_t j = 0; j < kRenormaliseEvery; ++j) {
            for (std::ptrdiff_t v = 0; v < kVectors; ++v) {
                const Doubles row = RowsOf<true>(Doubles{x[2 * v], x[2 * v + 1]}, view);
                for (std::ptrdiff_t lane = 0; lane < kDoubleLanes; ++lane) {
                    ++hits[static_cast<std::ptrdiff_t>(row[lane]) * kColumns + 2 * v + lane];
                }
            }
            kernel.StepAndSlopeValues(rates, x.data(), slopes.data(), kColumns);
            for (std::ptrdiff_t v = 0; v < kVectors; ++v) {
                products.half[v][j % 2] *= Doubles{slopes[2 * v], slopes[2 * v + 1]};
            }
        }
        products.RenormaliseAll();
    }
    products.Lambdas(counts.plotted, lambda);
}

// The columns `first` to `last` (whole blocks) of a zoomed view for the
// map's kernel, from `start`, with `counts` values: their pixels and λ.
template <typename Kernel>
void DrawDeepColumns(const Kernel& kernel, double start, const DiagramView& view, DiagramCounts counts,
                     const std::array<double, kDiagramWidth>& rates, std::size_t first, std::size_t last,
                     CColor* pixels, double* lyapunov) {
    // DiagramShade is white from 64 values on.
    constexpr std::uint32_t kWhiteFrom = 64;
    static const std::array<CColor, kWhiteFrom + 1> shades = [] {
        std::array<CColor, kWhiteFrom + 1> table{};
        for (std::size_t hits = 0; hits < table.size(); ++hits) {
            table[hits] = DiagramShade(static_cast<std::uint16_t>(hits));
        }
        return table;
    }();
    // Block `block`'s kColumns counts a row, shaded.
    const auto shade = [pixels, white = kWhiteFrom](const std::uint32_t* hits, std::size_t block,
                                                    std::size_t columns) {
        for (std::size_t row = 0; row < kDiagramHeight; ++row) {
            for (std::size_t c = 0; c < columns; ++c) {
                pixels[row * kDiagramWidth + block + c] = shades[std::min(hits[row * columns + c], white)];
            }
        }
    };
    if constexpr (std::is_same_v<Kernel, FormulaKernel>) {
        // kTypedColumns at a time, and the last few columns 8 at a time.
        std::vector<std::uint32_t> hits(std::size_t{kDiagramHeight + 1} * kTypedColumns);
        for (std::size_t block = first; block < last;) {
            std::fill(hits.begin(), hits.end(), 0U);
            if (block + kTypedColumns <= last) {
                DeepTypedBlock<kTypedColumns>(kernel, start, view, counts, &rates[block], hits.data(),
                                              &lyapunov[block]);
                shade(hits.data(), block, kTypedColumns);
                block += kTypedColumns;
            } else {
                DeepTypedBlock<kDeepColumns>(kernel, start, view, counts, &rates[block], hits.data(),
                                             &lyapunov[block]);
                shade(hits.data(), block, kDeepColumns);
                block += kDeepColumns;
            }
        }
    } else {
        std::array<std::uint32_t, std::size_t{kDiagramHeight + 1} * kDeepColumns> hits{};
        for (std::size_t block = first; block < last; block += kDeepColumns) {
            hits.fill(0);
            DeepBlock(kernel, start, view, counts, &rates[block], hits.data(), &lyapunov[block]);
            shade(hits.data(), block, kDeepColumns);
        }
    }
}

std::array<double, kDiagramWidth> ZoomedRates(const DiagramView& view) {
    std::array<double, kDiagramWidth> rates{};
    for (int column = 0; column < kDiagramWidth; ++column) {
        rates[static_cast<std::size_t>(column)] = DiagramColumnRate(view, column);
    }
    return rates;
}

// Red and blue swapped in each word; the compiler vectorises the loop.
void SwapRedAndBlue(CColor* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t word = pixels[i].Packed();
        pixels[i] = CColor((word & 0xff00ff00U) | ((word >> 16) & 0xffU) | ((word & 0xffU) << 16));
    }
}

}  // namespace

std::array<double, kDiagramWidth> DrawDiagramColumns(const Map& map, const DiagramView& view,
                                                     const std::array<float, kDiagramWidth>& rates,
                                                     CColor* pixels) {
    const auto start = static_cast<float>(map.OrbitStart());
    return WithMap(map, [&](const auto& kernel) { return DrawColumns(kernel, start, view, rates, pixels); });
}

std::array<double, kDiagramWidth> DrawDiagramColumns(const Map& map, const DiagramView& view,
                                                     const std::array<double, kDiagramWidth>& rates,
                                                     CColor* pixels) {
    std::array<double, kDiagramWidth> lyapunov{};
    WithMap(map, [&](const auto& kernel) {
        DrawDeepColumns(kernel, map.OrbitStart(), view, DiagramViewCounts(map, view), rates, 0, kDiagramWidth,
                        pixels, lyapunov.data());
    });
    return lyapunov;
}

void DrawDiagram(const Map& map, const DiagramView& view, std::vector<CColor>& pixels, bool edges) {
    pixels.resize(static_cast<std::size_t>(kDiagramWidth) * kDiagramPictureHeight);
    std::array<double, kDiagramWidth> lyapunov{};
    if (IsWholeDiagram(view)) {
        std::array<float, kDiagramWidth> rates{};
        for (int column = 0; column < kDiagramWidth; ++column) {
            rates[static_cast<std::size_t>(column)] = SweepRate(2 * column);
        }
        lyapunov = DrawDiagramColumns(map, view, rates, pixels.data());
    } else {
        lyapunov = DrawDiagramColumns(map, view, ZoomedRates(view), pixels.data());
    }
    DrawLyapunovStrip(lyapunov, pixels.data() + static_cast<std::size_t>(kDiagramWidth) * kDiagramHeight);
    if (edges) {
        DrawDiagramEdges(map, view, pixels.data());
    }
}

void DrawDiagramAsRgba(const Map& map, const DiagramView& view, std::vector<CColor>& pixels, bool edges) {
    DrawDiagram(map, view, pixels, edges);
    SwapRedAndBlue(pixels.data(), pixels.size());
}

bool DiagramDrawing::Start(const Map& map, const DiagramView& view, bool edges) {
    if (!IsValidDiagramView(map, view)) {
        return false;
    }
    view_ = view;
    map_ = map;
    edges_ = edges;
    counts_ = DiagramViewCounts(map, view);
    if (IsWholeDiagram(view) || counts_.warmUp + counts_.plotted <= kDiagramWarmUp + kDiagramPlotted) {
        DrawDiagramAsRgba(map, view, pixels_, edges);
        next_ = kDiagramWidth;
        return true;
    }
    // The coarse picture: every column with about a quarter of the whole
    // map's counts (the plotted in whole eights), at a quarter of its cost.
    constexpr DiagramCounts kCoarse{256, 256};
    static_assert(kCoarse.plotted % kRenormaliseEvery == 0, "the last value ends a renormalisation");
    pixels_.resize(static_cast<std::size_t>(kDiagramWidth) * kDiagramPictureHeight);
    rates_ = ZoomedRates(view);
    WithMap(map, [&](const auto& kernel) {
        DrawDeepColumns(kernel, map.OrbitStart(), view, kCoarse, rates_, 0, kDiagramWidth, pixels_.data(),
                        lyapunov_.data());
    });
    CColor* strip = pixels_.data() + static_cast<std::size_t>(kDiagramWidth) * kDiagramHeight;
    DrawLyapunovStrip(lyapunov_, strip);
    SwapRedAndBlue(strip, static_cast<std::size_t>(kDiagramWidth) * kStripHeight);
    next_ = 0;
    return true;
}

int DiagramDrawing::Continue(int columns) {
    if (next_ >= kDiagramWidth || columns <= 0) {
        return kDiagramWidth - next_;
    }
    const int blocks = std::max(1, (columns + kDeepColumns - 1) / kDeepColumns);
    const int last = std::min(kDiagramWidth, next_ + blocks * kDeepColumns);
    WithMap(map_, [&](const auto& kernel) {
        DrawDeepColumns(kernel, map_.OrbitStart(), view_, counts_, rates_, static_cast<std::size_t>(next_),
                        static_cast<std::size_t>(last), pixels_.data(), lyapunov_.data());
    });
    next_ = last;
    if (next_ == kDiagramWidth) {
        // The diagram's rows are greys, the same bytes either way round: the
        // strip and the edges are drawn over them, and every pixel swapped,
        // as DrawDiagramAsRgba does.
        DrawLyapunovStrip(lyapunov_,
                          pixels_.data() + static_cast<std::size_t>(kDiagramWidth) * kDiagramHeight);
        if (edges_) {
            DrawDiagramEdges(map_, view_, pixels_.data());
        }
        SwapRedAndBlue(pixels_.data(), pixels_.size());
    }
    return kDiagramWidth - next_;
}

std::vector<CColor> DrawDiagram(const Map& map, const DiagramView& view) {
    std::vector<CColor> pixels;
    DrawDiagram(map, view, pixels);
    return pixels;
}
