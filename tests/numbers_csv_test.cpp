#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "app/frame.h"
#include "app/numbers_csv.h"
#include "diagram/diagram_view.h"
#include "diagram/long_run.h"
#include "diagram/lyapunov.h"
#include "diagram/period_doubling.h"
#include "diagram/windows.h"
#include "maps/maps.h"
#include "maps/orbit.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The CSV's rows after its header, each split into fields; checks that every
// row, the last too, ends in CRLF, that no lone CR or LF is left, and that
// every row has the header's fields.
Rows ReadCsv(const std::string& text, const std::string& header) {
    std::vector<std::string> lines = Split(text, "\r\n");
    EXPECT_EQ(lines.back(), "") << "the last row ends in CRLF";
    lines.pop_back();
    EXPECT_EQ(lines.front(), header);
    const std::size_t fields = Split(header, ",").size();
    Rows rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << "row " << i;
        rows.push_back(Split(lines[i], ","));
        EXPECT_EQ(rows.back().size(), fields) << "row " << i;
    }
    return rows;
}

// A field read back as a float: all of it, a dot for the decimal sign.
float ReadFloat(const std::string& field) {
    char* end = nullptr;
    const float value = std::strtof(field.c_str(), &end);
    EXPECT_TRUE(!field.empty() && *end == '\0') << '"' << field << '"';
    return value;
}

// A field that is one double and nothing else.
double ReadWholeDouble(const std::string& field) {
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    EXPECT_TRUE(!field.empty() && *end == '\0') << '"' << field << '"';
    return value;
}

TEST(NumbersCsv, TheOrbitReadsBackAsTheProgramsValues) {
    const struct {
        float rate;
        int start;
        bool twin;
        float twinStart;  // the next thousandth, the one before from the last
    } cases[] = {
        {3.2F, 300, false, 0.0F},
        {3.8F, 500, true, static_cast<float>(0.501)},
        {3.9F, 999, true, static_cast<float>(0.998)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.rate << ", start " << c.start);
        const Rows rows = ReadCsv(OrbitCsv(Rate{c.rate, true}, c.start, c.twin, Map::Of(MapKind::Logistic)),
                                  c.twin ? "n,x,twin,distance,rate" : "n,x,rate");
        ASSERT_EQ(rows.size(), kOrbitLength);
        const OrbitValues x = Orbit(Map::Logistic(), c.rate, static_cast<float>(c.start / 1000.0));
        const OrbitValues y = Orbit(Map::Logistic(), c.rate, c.twinStart);
        int partsAt = 0;
        for (std::size_t n = 0; n < rows.size(); ++n) {
            const std::vector<std::string>& row = rows[n];
            EXPECT_EQ(row[0], std::to_string(n));
            EXPECT_EQ(ReadFloat(row[1]), x[n]) << "n = " << n;
            // The rate the orbit was stepped with, exactly, in every row.
            EXPECT_EQ(ReadFloat(row.back()), c.rate) << "n = " << n;
            if (!c.twin) {
                continue;
            }
            EXPECT_EQ(ReadFloat(row[2]), y[n]) << "n = " << n;
            const float distance = ReadFloat(row[3]);
            EXPECT_EQ(distance, std::fabs(y[n] - x[n])) << "n = " << n;
            if (partsAt == 0 && distance > 0.1F) {
                partsAt = static_cast<int>(n);
            }
        }
        if (c.twin) {
            // The distances are the ones the twin's words are told from.
            EXPECT_NE(partsAt, 0);
            EXPECT_EQ(partsAt, SummariseTwin(Map::Logistic(), c.rate, c.start).partsAt);
        }
    }
}

TEST(NumbersCsv, FloatsAreWrittenInTheFewestDigitsThatReadBack) {
    const Rows rows =
        ReadCsv(OrbitCsv(Rate{2.5, true}, 300, true, Map::Of(MapKind::Logistic)), "n,x,twin,distance,rate");
    ASSERT_EQ(rows.size(), kOrbitLength);
    EXPECT_EQ(rows[0][1], "0.3");
    EXPECT_EQ(rows[0][2], "0.301");
    // 0.6 is the fixed point of r = 2.5, reached in single precision.
    EXPECT_EQ(rows.back()[1], "0.6");
    EXPECT_EQ(ReadFloat(rows[0][3]), static_cast<float>(0.301) - 0.3F);
}

TEST(NumbersCsv, TheDiagramsColumnsReadBackAsTheProgramsNumbers) {
    using Kind = DiagramColumnKind::Kind;
    const struct {
        const char* name;
        DiagramView view;
    } cases[] = {
        // Chaos either side of the window of the 3-cycle and its doublings.
        {"zoomed", {3.82, 3.87, 0.25, 0.75}},
        // Chaos and the windows of order in it.
        {"3.75 to 4", {3.75, 4, 0, 1}},
        // Rate 0 in its first column, where every value is 0 and λ is −∞.
        {"whole", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows rows = ReadCsv(DiagramCsv(c.view, Map::Of(MapKind::Logistic)),
                                  "column,rate,lyapunov,period,lowest,highest");
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kDiagramWidth));
        int chaos = 0;
        int cycles = 0;
        int meets = 0;
        // The rate written is the column's own, and its account the long
        // run's, in the columns' number type: a float on the whole diagram, a
        // double on a zoomed view.
        const auto check = [&](auto number, int column) {
            using F = decltype(number);
            const std::vector<std::string>& row = rows[static_cast<std::size_t>(column)];
            const auto read = [](const std::string& text) {
                return static_cast<F>(std::is_same_v<F, float> ? ReadFloat(text)
                                                               : std::strtod(text.c_str(), nullptr));
            };
            const auto rate = static_cast<F>(DiagramColumnRate(c.view, column));
            EXPECT_EQ(row[0], std::to_string(column));
            EXPECT_EQ(read(row[1]), rate) << "column " << column;

            const double lambda = Lyapunov(Map::Logistic(), rate);
            const double written = std::strtod(row[2].c_str(), nullptr);
            if (std::isinf(lambda)) {
                EXPECT_EQ(row[2], "-inf") << "column " << column;
                ++meets;
            } else {
                EXPECT_NEAR(written, lambda, 1e-8 * std::fabs(lambda)) << "column " << column;
            }

            const LongRun run = LongRunAt(Map::Of(MapKind::Logistic), rate);
            // A period is written only where nearby starts are drawn onto it.
            EXPECT_TRUE(row[3].empty() || lambda < 0.0) << "column " << column << ": λ " << lambda;
            if (run.kind.kind == Kind::Chaos) {
                EXPECT_EQ(row[3], "") << "column " << column;
                ++chaos;
                const DiagramValuesOf<F> values = DiagramColumnValues(Map::Of(MapKind::Logistic), rate);
                const auto [lowest, highest] =
                    std::minmax_element(values.end() - kDiagramJudgedValues, values.end());
                EXPECT_EQ(read(row[4]), *lowest) << "column " << column;
                EXPECT_EQ(read(row[5]), *highest) << "column " << column;
            } else if (run.kind.kind != Kind::LongCycle) {
                EXPECT_EQ(row[3], std::to_string(run.kind.period)) << "column " << column;
                cycles += run.kind.kind == Kind::Cycle ? 1 : 0;
                // A cycle's own least and greatest values.
                EXPECT_EQ(read(row[4]), static_cast<F>(run.cycle.front())) << "column " << column;
                EXPECT_EQ(read(row[5]), static_cast<F>(run.cycle.back())) << "column " << column;
            }
        };
        for (int column = 0; column < kDiagramWidth; ++column) {
            if (IsWholeDiagram(c.view)) {
                check(0.0F, column);
            } else {
                check(0.0, column);
            }
        }
        EXPECT_GT(chaos, 0);
        EXPECT_GT(cycles, 0);
        if (IsWholeDiagram(c.view)) {
            EXPECT_GT(meets, 0);
            EXPECT_EQ(rows[0][2], "-inf");
        }
    }
}

// Every doubling map's R_n and δ_n, and r∞, read back as the very doubles
// of the cascade; the tent, which does not double, has no rows.
TEST(NumbersCsv, TheDoublingsReadBackAsEveryMapsCascade) {
    const Rows rows = ReadCsv(DoublingCsv(), "map,n,rate,delta,d,alpha");
    std::size_t at = 0;
    for (const MapKind map : {MapKind::Logistic, MapKind::Sine, MapKind::Quartic}) {
        SCOPED_TRACE(std::string(MapId(map)));
        const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Of(map));
        for (int n = 0; n <= kLastDoubling; ++n, ++at) {
            ASSERT_LT(at, rows.size());
            const std::vector<std::string>& row = rows[at];
            const auto index = static_cast<std::size_t>(n);
            EXPECT_EQ(row[0], MapId(map));
            EXPECT_EQ(row[1], std::to_string(n));
            EXPECT_EQ(ReadWholeDouble(row[2]), cascade.rates[index]) << "n = " << n;
            if (n == 0 || n == kLastDoubling) {
                EXPECT_EQ(row[3], "") << "n = " << n;
            } else {
                EXPECT_EQ(ReadWholeDouble(row[3]), cascade.ratios[index]) << "n = " << n;
            }
            if (n == 0) {
                EXPECT_EQ(row[4], "");
                EXPECT_EQ(row[5], "");
            } else {
                EXPECT_EQ(ReadWholeDouble(row[4]), cascade.distances[index]) << "n = " << n;
                EXPECT_EQ(ReadWholeDouble(row[5]), cascade.scalings[index]) << "n = " << n;
            }
        }
        ASSERT_LT(at, rows.size());
        EXPECT_EQ(rows[at][1], "inf");
        EXPECT_EQ(ReadWholeDouble(rows[at][2]), cascade.end);
        EXPECT_EQ(rows[at][3], "");
        EXPECT_EQ(rows[at][4], "");
        EXPECT_EQ(rows[at][5], "");
        ++at;
    }
    EXPECT_EQ(at, rows.size()) << "no rows for the tent";
    EXPECT_EQ(rows.front()[2], "2") << "R_0 in the fewest digits";
}

// Every map's windows in their order, read back as the very doubles of the
// table; the tent, which has none, has no rows.
TEST(NumbersCsv, TheWindowsReadBackAsEveryMapsTable) {
    const Rows rows = ReadCsv(WindowsCsv(), "map,word,period,onset,superstable,doubling");
    std::size_t at = 0;
    for (const MapKind map : {MapKind::Logistic, MapKind::Sine, MapKind::Quartic}) {
        SCOPED_TRACE(std::string(MapId(map)));
        const std::vector<PeriodicWindow>& windows = PeriodicWindows(Map::Of(map));
        ASSERT_FALSE(windows.empty());
        for (const PeriodicWindow& window : windows) {
            ASSERT_LT(at, rows.size());
            const std::vector<std::string>& row = rows[at++];
            EXPECT_EQ(row[0], MapId(map));
            EXPECT_EQ(row[1], window.word);
            EXPECT_EQ(row[2], std::to_string(window.period));
            EXPECT_EQ(ReadWholeDouble(row[3]), window.onset) << window.word;
            EXPECT_EQ(ReadWholeDouble(row[4]), window.superstable) << window.word;
            EXPECT_EQ(ReadWholeDouble(row[5]), window.doubling) << window.word;
        }
    }
    EXPECT_EQ(at, rows.size()) << "no rows for the tent";
    EXPECT_EQ(rows.front()[1], "R");
}

}  // namespace
