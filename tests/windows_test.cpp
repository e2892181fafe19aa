#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "diagram/period_doubling.h"
#include "diagram/windows.h"
#include "maps/maps.h"

namespace {

// The words of the windows of period 2 to 8 that the table holds, in the
// universal order, as Metropolis, Stein and Stein list them.
const std::vector<std::string> kUniversalOrder{
    "R",      "RLR",   "RLRRRLR", "RLRRR", "RLRRRR", "RLRR",  "RLRRLR", "RL",   "RLLRL",  "RLLRLR", "RLLR",
    "RLLRRR", "RLLRR", "RLLRRL",  "RLL",   "RLLLRL", "RLLLR", "RLLLRR", "RLLL", "RLLLLR", "RLLLL",  "RLLLLL"};

std::vector<std::string> Words(const std::vector<PeriodicWindow>& windows) {
    std::vector<std::string> words(windows.size());
    std::transform(windows.begin(), windows.end(), words.begin(),
                   [](const PeriodicWindow& window) { return window.word; });
    return words;
}

const PeriodicWindow* Find(const std::vector<PeriodicWindow>& windows, const std::string& word) {
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [&word](const PeriodicWindow& window) { return window.word == word; });
    return found == windows.end() ? nullptr : &*found;
}

TEST(PeriodicWindows, TheLogisticWindowsAreInTheUniversalOrder) {
    EXPECT_EQ(Words(PeriodicWindows(Map::Logistic())), kUniversalOrder);
    for (const PeriodicWindow& window : PeriodicWindows(Map::Logistic())) {
        EXPECT_EQ(window.period, static_cast<int>(window.word.size()) + 1) << window.word;
    }
}

// The superstable rates of the logistic map, from a reference table.
TEST(PeriodicWindows, TheLogisticSuperstableRatesMatchTheReference) {
    struct Reference {
        const char* word;
        double rate;
    };
    const std::vector<Reference> references{{"RLRRR", 3.627557529516}, {"RLRR", 3.738914912971},
                                            {"RL", 3.831874055283},    {"RLLRL", 3.844568792194},
                                            {"RLLR", 3.905706469831},  {"RLLRR", 3.937536444755},
                                            {"RLL", 3.960270127221},   {"RLLLR", 3.977766422265},
                                            {"RLLL", 3.990267046974},  {"RLLLL", 3.997583118255}};
    for (const Reference& reference : references) {
        const PeriodicWindow* window = Find(PeriodicWindows(Map::Logistic()), reference.word);
        ASSERT_NE(window, nullptr) << reference.word;
        EXPECT_NEAR(window->superstable, reference.rate, 1e-10) << reference.word;
    }
}

// The period-3 window opens at 1 + √8 in a tangent bifurcation; RLLRL, its
// doubled cycle, at the 3-cycle's first doubling; the cascade's cycles at
// R_n, each born at b_n and doubling at b_(n+1).
TEST(PeriodicWindows, EachWindowOpensWhereItsCycleIsBorn) {
    const std::vector<PeriodicWindow>& windows = PeriodicWindows(Map::Logistic());
    const PeriodicWindow* three = Find(windows, "RL");
    ASSERT_NE(three, nullptr);
    EXPECT_FALSE(three->bornByDoubling);
    EXPECT_NEAR(three->onset, 1.0 + std::sqrt(8.0), 1e-10);
    const PeriodicWindow* six = Find(windows, "RLLRL");
    ASSERT_NE(six, nullptr);
    EXPECT_TRUE(six->bornByDoubling);
    EXPECT_EQ(six->onset, three->doubling);
    const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Logistic());
    const char* const cascadeWords[] = {"R", "RLR", "RLRRRLR"};
    for (std::size_t n = 1; n <= kCascadeWindows; ++n) {
        const PeriodicWindow* window = Find(windows, cascadeWords[n - 1]);
        ASSERT_NE(window, nullptr) << cascadeWords[n - 1];
        EXPECT_TRUE(window->bornByDoubling) << window->word;
        EXPECT_NEAR(window->superstable, cascade.rates[n], 1e-13) << window->word;
        EXPECT_NEAR(window->onset, cascade.births[n], 1e-10) << window->word;
        EXPECT_NEAR(window->doubling, cascade.births[n + 1], 1e-10) << window->word;
    }
    // Every window opens below its superstable rate and doubles above it;
    // only the doubled cycles are born by doubling.
    for (const PeriodicWindow& window : windows) {
        EXPECT_LT(window.onset, window.superstable) << window.word;
        EXPECT_LT(window.superstable, window.doubling) << window.word;
        const bool doubled =
            window.word == "R" || window.word == "RLR" || window.word == "RLRRRLR" || window.word == "RLLRL";
        EXPECT_EQ(window.bornByDoubling, doubled) << window.word;
    }
}

// The same words in the same order on every map with a rounded or flat top;
// none on the tent, whose cycles all repel.
TEST(PeriodicWindows, EveryHumpPassesThroughTheSameWindowsInTheSameOrder) {
    for (const MapKind map : {MapKind::Sine, MapKind::Quartic}) {
        const std::vector<PeriodicWindow>& windows = PeriodicWindows(Map::Of(map));
        EXPECT_EQ(Words(windows), kUniversalOrder) << MapId(map);
        for (const PeriodicWindow& window : windows) {
            EXPECT_LT(window.onset, window.superstable) << MapId(map) << " " << window.word;
            EXPECT_LT(window.superstable, window.doubling) << MapId(map) << " " << window.word;
        }
    }
    EXPECT_TRUE(PeriodicWindows(Map::Of(MapKind::Tent)).empty());
}

TEST(BandMergings, TheLogisticBandsMergeAtTheReferenceRates) {
    const std::vector<double>& mergings = BandMergings(Map::Logistic());
    ASSERT_EQ(mergings.size(), static_cast<std::size_t>(kBandMergings));
    EXPECT_NEAR(mergings[0], 3.678573510428, 1e-9);
    EXPECT_NEAR(mergings[1], 3.592572184107, 1e-9);
    EXPECT_NEAR(mergings[2], 3.574804939, 1e-8);
    EXPECT_NEAR(mergings[3], 3.570985940342, 1e-9);
}

// On every map with a cascade the mergings come down to r∞ with gaps whose
// ratios tend to the map's δ, as the doublings' do; the tent has none.
TEST(BandMergings, TheMergingsApproachTheCascadesEndAtItsRatio) {
    for (const MapKind map : {MapKind::Logistic, MapKind::Sine, MapKind::Quartic}) {
        const std::vector<double>& mergings = BandMergings(Map::Of(map));
        const PeriodDoubling& cascade = PeriodDoublingCascade(Map::Of(map));
        ASSERT_EQ(mergings.size(), static_cast<std::size_t>(kBandMergings)) << MapId(map);
        for (std::size_t k = 1; k < mergings.size(); ++k) {
            EXPECT_LT(cascade.end, mergings[k]) << MapId(map) << " " << k;
            EXPECT_LT(mergings[k], mergings[k - 1]) << MapId(map) << " " << k;
        }
        const std::size_t last = mergings.size() - 1;
        const double ratio =
            (mergings[last - 2] - mergings[last - 1]) / (mergings[last - 1] - mergings[last]);
        EXPECT_NEAR(ratio, cascade.ratios[kLastDoubling - 1], 0.05) << MapId(map);
    }
    EXPECT_TRUE(BandMergings(Map::Of(MapKind::Tent)).empty());
}

}  // namespace
