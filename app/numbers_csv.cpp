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

std::string OrbitCsv(float rate, int start, bool twin, MapKind map) {
    const OrbitValues x = Orbit(rate, StartValue(start), map);
    const OrbitValues y = Orbit(rate, StartValue(TwinStart(start)), map);
    const std::string rateText = FloatText(rate);
    std::string out = twin ? "n,x,twin,distance,rate" : "n,x,rate";
    out += kRowEnd;
    for (std::size_t n = 0; n < x.size(); ++n) {
        out += std::to_string(n);
        out += ',';
        AppendFloat(out, x[n]);
        if (twin) {
            out += ',';
            AppendFloat(out, y[n]);
            out += ',';
            AppendFloat(out, std::fabs(x[n] - y[n]));
        }
        out += ',';
        out += rateText;
        out += kRowEnd;
    }
    return out;
}

std::string MapCsv(const MapView& view, MapKind map) {
    std::string out = "column,rate,lyapunov,period,lowest,highest";
    out += kRowEnd;
    // The whole map's rates are the sweep's floats, a zoomed view's doubles.
    const bool whole = IsWholeMap(view);
    for (int column = 0; column < kMapWidth; ++column) {
        const double rate = MapColumnRate(view, column);
        // The long run takes a float rate for now.
        const LongRun run = LongRunAt(static_cast<float>(rate), map);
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
        if (run.kind.kind != MapColumnKind::Kind::Chaos) {
            out += std::to_string(run.kind.period);
        }
        out += ',';
        AppendFloat(out, run.lowest);
        out += ',';
        AppendFloat(out, run.highest);
        out += kRowEnd;
    }
    return out;
}

std::string DoublingCsv() {
    std::string out = "map,n,rate,delta,d,alpha";
    out += kRowEnd;
    for (const MapKind map : kMapKinds) {
        const PeriodDoubling& cascade = PeriodDoublingCascade(map);
        if (!cascade.doubles) {
            continue;
        }
        const auto row = [&out, map](const std::string& n, double rate) {
            out += MapId(map);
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
