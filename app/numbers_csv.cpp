#include "app/numbers_csv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/frame.h"
#include "diagram/long_run.h"
#include "diagram/lyapunov.h"
#include "diagram/period_doubling.h"
#include "diagram/windows.h"
#include "maps/orbit.h"

namespace {

constexpr const char* kRowEnd = "\r\n";
// Nine significant digits tell every float apart.
constexpr int kFloatDigits = 9;
constexpr int kLyapunovDigits = 9;
// Seventeen tell every double apart.
constexpr int kDoubleDigits = 17;

// Room for any "%.*g" of up to 17 digits, its sign and exponent.
using Field = std::array<char, 32>;

// `value` in as few significant digits as read back as it. The program never
// changes the C locale, so printf writes, and strtof reads, a dot.
void AppendFloat(std::string& out, float value) {
    Field field{};
    for (int digits = 1; digits <= kFloatDigits; ++digits) {
        std::snprintf(field.data(), field.size(), "%.*g", digits, static_cast<double>(value));
        if (std::strtof(field.data(), nullptr) == value) {
            break;
        }
    }
    out += field.data();
}

// `value` in as few significant digits as read back as it, as a double.
void AppendDouble(std::string& out, double value) {
    Field field{};
    for (int digits = 1; digits <= kDoubleDigits; ++digits) {
        std::snprintf(field.data(), field.size(), "%.*g", digits, value);
        if (std::strtod(field.data(), nullptr) == value) {
            break;
        }
    }
    out += field.data();
}

void AppendNumber(std::string& out, float value) { AppendFloat(out, value); }
void AppendNumber(std::string& out, double value) { AppendDouble(out, value); }

// λ to nine significant digits; "-inf" spelled out, the same on every C library.
void AppendLyapunov(std::string& out, double lambda) {
    if (std::isinf(lambda) && lambda < 0.0) {
        out += "-inf";
        return;
    }
    Field field{};
    std::snprintf(field.data(), field.size(), "%.*g", kLyapunovDigits, lambda);
    out += field.data();
}

}  // namespace

std::string FloatText(float value) {
    std::string out;
    AppendFloat(out, value);
    return out;
}

std::string DoubleText(double value) {
    std::string out;
    AppendDouble(out, value);
    return out;
}

std::string RateText(Rate rate) {
    return rate.single ? FloatText(static_cast<float>(rate.value)) : DoubleText(rate.value);
}

std::string OrbitCsv(Rate rate, int startThousandths, bool twin, const Map& map) {
    return WithPrecision(rate, [rate, startThousandths, twin, &map](auto r) {
        using F = decltype(r);
        const OrbitAndTwin<F> pair = OrbitAndTwinOf(map, r, startThousandths);
        const OrbitOf<F>& x = pair.orbit;
        const OrbitOf<F>& y = pair.twin;
        const std::string rateText = RateText(rate);
        std::string out = twin ? "n,x,twin,distance,rate" : "n,x,rate";
        out += kRowEnd;
        for (std::size_t n = 0; n < x.size(); ++n) {
            out += std::to_string(n);
            out += ',';
            AppendNumber(out, x[n]);
            if (twin) {
                out += ',';
                AppendNumber(out, y[n]);
                out += ',';
                AppendNumber(out, std::fabs(x[n] - y[n]));
            }
            out += ',';
            out += rateText;
            out += kRowEnd;
        }
        return out;
    });
}

std::string DiagramCsv(const DiagramView& view, const Map& map) {
    std::string out = "column,rate,lyapunov,period,lowest,highest";
    out += kRowEnd;
    // The whole diagram's rates are the sweep's floats, a zoomed view's doubles.
    const bool whole = IsWholeDiagram(view);
    for (int column = 0; column < kDiagramWidth; ++column) {
        const double rate = DiagramColumnRate(view, column);
        const LongRun run = whole ? LongRunAt(map, static_cast<float>(rate)) : LongRunAt(map, rate);
        out += std::to_string(column);
        out += ',';
        if (whole) {
            AppendFloat(out, static_cast<float>(rate));
        } else {
            AppendDouble(out, rate);
        }
        out += ',';
        AppendLyapunov(out, run.lambda);
        out += ',';
        if (run.kind.kind == DiagramColumnKind::Kind::LongCycle) {
            out += ">" + std::to_string(kDiagramLongestCycle);
        } else if (run.kind.kind != DiagramColumnKind::Kind::Chaos) {
            out += std::to_string(run.kind.period);
        }
        out += ',';
        if (whole) {
            AppendFloat(out, static_cast<float>(run.lowest));
            out += ',';
            AppendFloat(out, static_cast<float>(run.highest));
        } else {
            AppendDouble(out, run.lowest);
            out += ',';
            AppendDouble(out, run.highest);
        }
        out += kRowEnd;
    }
    return out;
}

std::string DoublingCsv() {
    std::string out = "map,n,rate,delta,d,alpha";
    out += kRowEnd;
    for (const MapKind kind : kMapKinds) {
        const Map& map = Map::Of(kind);
        const PeriodDoubling& cascade = PeriodDoublingCascade(map);
        if (!cascade.doubles) {
            continue;
        }
        const auto row = [&out, &map](const std::string& n, double rate) {
            out += map.Id();
            out += ',';
            out += n;
            out += ',';
            AppendDouble(out, rate);
            out += ',';
        };
        for (int n = 0; n <= kLastDoubling; ++n) {
            const auto at = static_cast<std::size_t>(n);
            row(std::to_string(n), cascade.rates[at]);
            if (n > 0 && n < kLastDoubling) {
                AppendDouble(out, cascade.ratios[at]);
            }
            out += ',';
            if (n > 0) {
                AppendDouble(out, cascade.distances[at]);
                out += ',';
                AppendDouble(out, cascade.scalings[at]);
            } else {
                out += ',';
            }
            out += kRowEnd;
        }
        row("inf", cascade.end);
        out += ",,";
        out += kRowEnd;
    }
    return out;
}

std::string WindowsCsv() {
    std::string out = "map,word,period,onset,superstable,doubling";
    out += kRowEnd;
    const auto rate = [&out](double value) {
        out += ',';
        if (std::isfinite(value)) {
            AppendDouble(out, value);
        }
    };
    for (const MapKind kind : kMapKinds) {
        const Map& map = Map::Of(kind);
        for (const PeriodicWindow& window : PeriodicWindows(map)) {
            out += map.Id();
            out += ',';
            out += window.word;
            out += ',';
            out += std::to_string(window.period);
            rate(window.onset);
            rate(window.superstable);
            rate(window.doubling);
            out += kRowEnd;
        }
    }
    return out;
}
