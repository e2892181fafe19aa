/*
 * Builds the text that tells the page how to read the program's records: first a line of field
 * names for each record, then a line of case names for each field that holds a choice. Field names
 * come from the text the record macro keeps, case names from the word lists. Compile-time checks
 * tie each list's length to its enumeration and each record's field text to its struct's size, so
 * a mismatch stops the build.
 */
#include "web/records.h"

#include <cstddef>

#include "app/distance.h"
#include "app/orbit_account.h"
#include "diagram/landmarks.h"
#include "diagram/long_run.h"
#include "diagram/lyapunov.h"
#include "maps/map.h"

namespace {

// The names of the cases that a field's values stand for, space-separated,
// in the order of the C++ enumeration they come from.
struct Choices {
    // Plain text that the compiler does not compare with the record, so renaming a field means
    // changing it here too.
    std::string_view field;  // Record.field
    std::string_view names;
};

constexpr int WordsIn(std::string_view names) {
    int words = 0;
    bool inWord = false;
    for (const char c : names) {
        // A word counts at its first letter, so repeated or outer spaces add nothing.
        words += !inWord && c != ' ' ? 1 : 0;
        inWord = c != ' ';
    }
    return words;
}

// Holds for enumerations numbered from 0 without gaps, with `last` the highest.
template <typename Enum>
constexpr int CasesUpTo(Enum last) {
    return static_cast<int>(last) + 1;
}

constexpr std::string_view kOrbitSays =
    "settles cycle unsettled settles-later cycle-later lingers dies-out creeps-out lands long-cycle";
// This compares counts alone: the words' order must be kept in step with the enumeration by hand.
static_assert(WordsIn(kOrbitSays) == CasesUpTo(OrbitAccount::Says::LongCycle));
constexpr std::string_view kLyapunovKinds = "meets order edge chaos repels";
static_assert(WordsIn(kLyapunovKinds) == CasesUpTo(LyapunovSummary::Kind::Repels));
constexpr std::string_view kLandmarks = "none border doubling end";
static_assert(WordsIn(kLandmarks) == CasesUpTo(Landmark::Kind::End));
constexpr std::string_view kDistanceSays = "none grows shrinks falls parts-while-settling slow";
static_assert(WordsIn(kDistanceSays) == CasesUpTo(DistanceSummary::Says::Slow));
constexpr std::string_view kRunKinds = "dies-out settles cycle chaos long-cycle";
static_assert(WordsIn(kRunKinds) == CasesUpTo(DiagramColumnKind::Kind::LongCycle));
static_assert(WordsIn(kHumpNames) == CasesUpTo(HumpReason::Corner));

constexpr Choices kChoices[] = {
    {"OrbitRecord.says", kOrbitSays},
    {"LyapunovRecord.kind", kLyapunovKinds},
    {"LyapunovRecord.landmark", kLandmarks},
    {"DistanceRecord.says", kDistanceSays},
    {"RunRow.kind", kRunKinds},
    {"DoublingHeader.hump", kHumpNames},
    {"WindowsHeader.hump", kHumpNames},
};

// Each record's values are doubles, none between them.
template <typename Record>
constexpr std::size_t ValuesIn() {
    std::size_t values = 0;
    std::size_t count = 0;
    bool counting = false;
    for (const char c : kFieldsOf<Record>) {
        if (c == '[') {
            counting = true;
            count = 0;
        } else if (counting && c != ']') {
            count = count * 10 + static_cast<std::size_t>(c - '0');
        } else if (c == ']') {
            counting = false;
            // The field itself is counted by its comma or the final 1, so values[64] adds 63 here.
            values += count - 1;
        } else if (c == ',') {
            ++values;
        }
    }
    // Commas stand between fields, hence one more: "says, period, count, values[64]" gives 3 + 63
    // + 1 = 67.
    return values + 1;
}

template <typename... Records>
std::string LayoutsOf() {
    static_assert(((ValuesIn<Records>() * sizeof(double) == sizeof(Records)) && ...));
    std::string text;
    ((text.append(kNameOf<Records>).append(":").append(kFieldsOf<Records>).append("\n")), ...);
    return text;
}

}  // namespace

std::string RecordLayouts() {
    std::string text = LayoutsOf<OrbitRecord, LyapunovRecord, TwinRecord, HistogramRecord, DistanceRecord,
                                 RenormalisationRecord, StartsRecord, DiagonalHeader, DiagonalRow, RunsHeader,
                                 RunRow, DoublingHeader, DoublingRow, WindowsHeader, WindowRow>();
    for (const Choices& choices : kChoices) {
        text.append(choices.field).append("=").append(choices.names).append("\n");
    }
    return text;
}
