#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/orbit_picture.h"
#include "maps/orbit.h"
#include "support/picture_hash.h"
#include "support/rate_pictures.h"
#include "support/screen_buffer.h"

namespace {

const CColor kBlack(0, 0, 0, 255);
const CColor kWhite = kLineColor;

// FNV-1a over the buffer's words.
std::uint64_t Hash(const ScreenBuffer& buffer, std::uint64_t hash) {
    return std::accumulate(buffer.Pixels().begin(), buffer.Pixels().end(), hash,
                           [](std::uint64_t h, CColor c) { return (h ^ c.Packed()) * 1099511628211ULL; });
}

CColor At(int x, int y) { return screen.GetPixel(x, y); }

// The desktop program's frames as it has always drawn them: every 50th
// frame of the sweep hashed as drawn before the frame took a view, a start
// and a twin; and every frame drawn with the options spelled out is the
// frame drawn with the defaults.
TEST(Frame, AtTheDefaultsEveryFrameOfTheSweepIsTheDesktopsFrame) {
    constexpr std::uint64_t kDesktopFrames = 11556475594404742895ULL;
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBlack);
    const std::size_t bytes = buffer.Pixels().size() * sizeof(CColor);
    std::vector<CColor> defaults(buffer.Pixels().size());
    std::uint64_t hash = 14695981039346656037ULL;
    for (int k = 0; k < kSweepLength; ++k) {
        DrawFrame(SweepRate(k), OrbitFrame(Map::Logistic()));
        if (k % 50 == 0) {
            hash = Hash(buffer, hash);
        }
        std::memcpy(defaults.data(), buffer.Pixels().data(), bytes);
        DrawFrame(SweepRate(k), {FrameView::Orbit, kDefaultStart, false, Map::Logistic(), 1});
        ASSERT_EQ(std::memcmp(defaults.data(), buffer.Pixels().data(), bytes), 0) << "frame " << k;
    }
    EXPECT_EQ(hash, kDesktopFrames);
    EXPECT_EQ(StartValue(kDefaultStart), kInitialOrbitValue);
}

TEST(Frame, StartsAreThousandthsAndTheTwinStartsOneThousandthOn) {
    EXPECT_EQ(StartValue(1), static_cast<float>(0.001));
    EXPECT_EQ(StartValue(300), 0.3F);
    EXPECT_EQ(StartValue(999), static_cast<float>(0.999));
    EXPECT_EQ(TwinStart(500), 501);
    EXPECT_EQ(TwinStart(1), 2);
    EXPECT_EQ(TwinStart(998), 999);
    EXPECT_EQ(TwinStart(999), 998);
}

TEST(Cobweb, DrawsTheDiagonalAndTheCurveInGreyWithTheirEndsAndTop) {
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBlack);
    ASSERT_EQ(buffer.Pixels().size(), static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    // From 0.2 the staircase keeps clear of the curve's top at these rates.
    for (const float rate : {1.0F, 1.5F, 2.8F, 3.4F}) {
        DrawFrame(rate, {FrameView::Cobweb, 200, false, Map::Logistic(), 1});
        EXPECT_EQ(At(0, 719), kGuideColor) << rate;
        EXPECT_EQ(At(719, 0), kGuideColor) << rate;
        EXPECT_EQ(At(359, static_cast<int>((1.0 - static_cast<double>(rate) / 4) * 719)), kGuideColor)
            << rate;
        for (int y = 0; y < kScreenHeight; ++y) {
            ASSERT_EQ(At(720, y), kBlack) << "column 720 at row " << y << ", r = " << rate;
        }
    }
}

TEST(Cobweb, TheStaircaseRisesFromTheStartAndEndsOnTheFixedPoint) {
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBlack);
    const float rate = 2.8F;
    DrawFrame(rate, {FrameView::Cobweb, 200, false, Map::Logistic(), 1});
    // The first step stands on the bottom row at x0 = 0.2.
    EXPECT_EQ(At(CobwebColumn(Map::Logistic().Ranges(), 0.2F), 719), kWhite);
    const double fixed = 1.0 - 1.0 / 2.8;
    EXPECT_EQ(At(static_cast<int>(fixed * 719), static_cast<int>((1.0 - fixed) * 719)), kWhite);
    // Only the three colours of the cobweb, and no twin.
    for (const CColor c : buffer.Pixels()) {
        ASSERT_TRUE(c == kBlack || c == kWhite || c == kGuideColor) << std::hex << c.Packed();
    }
}

// The twin is drawn first, in orange: where the two orbits agree only white
// shows, and where they part the orange shows beside it.
TEST(Twin, ShowsInOrangeWhereItPartsFromTheOrbitInBothViews) {
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBlack);
    const auto orangePixels = [&buffer] {
        return static_cast<std::size_t>(
            std::count(buffer.Pixels().begin(), buffer.Pixels().end(), kTwinColor));
    };
    for (const FrameView view : {FrameView::Orbit, FrameView::Cobweb}) {
        DrawFrame(2.0F, {view, 500, true, Map::Logistic(), 1});
        const std::size_t settled = orangePixels();
        DrawFrame(3.8F, {view, 500, true, Map::Logistic(), 1});
        const std::size_t chaos = orangePixels();
        DrawFrame(3.8F, {view, 500, false, Map::Logistic(), 1});
        EXPECT_EQ(orangePixels(), 0U);
        EXPECT_GT(chaos, 10 * (settled + 1)) << "view " << static_cast<int>(view);
        // The white orbit lies over the twin: its pixels are as without it.
        DrawFrame(3.8F, {view, 500, false, Map::Logistic(), 1});
        const std::vector<CColor> alone(buffer.Pixels().begin(), buffer.Pixels().end());
        DrawFrame(3.8F, {view, 500, true, Map::Logistic(), 1});
        for (std::size_t i = 0; i < alone.size(); ++i) {
            if (alone[i] == kWhite) {
                ASSERT_EQ(buffer.Pixels()[i], kWhite) << "pixel " << i;
            }
        }
    }
}

TEST(Twin, SaysWhenItPartsFromTheOrbitOrHowCloseItStays) {
    const TwinSummary near = SummariseTwin(Map::Logistic(), 3.2F, 500);
    EXPECT_EQ(near.partsAt, 0);
    EXPECT_GT(near.largest, 0.0F);
    EXPECT_LE(near.largest, 0.1F);

    const TwinSummary apart = SummariseTwin(Map::Logistic(), 3.8F, 500);
    ASSERT_GT(apart.partsAt, 1);
    ASSERT_LE(apart.partsAt, kSegments);
    const OrbitValues x = Orbit(Map::Logistic(), 3.8F, StartValue(500));
    const OrbitValues y = Orbit(Map::Logistic(), 3.8F, StartValue(501));
    const auto n = static_cast<std::size_t>(apart.partsAt);
    EXPECT_GT(std::fabs(x[n] - y[n]), 0.1F);
    for (std::size_t k = 1; k < n; ++k) {
        EXPECT_LE(std::fabs(x[k] - y[k]), 0.1F) << k;
    }

    // From the last start the twin starts one thousandth lower, at 0.998,
    // twice as far from 1: the two part within a few steps even at r = 2.8.
    const OrbitValues last = Orbit(Map::Logistic(), 2.8F, StartValue(999));
    const OrbitValues lower = Orbit(Map::Logistic(), 2.8F, 0.998F);
    std::size_t parts = 1;
    while (parts < last.size() && std::fabs(last[parts] - lower[parts]) <= 0.1F) {
        ++parts;
    }
    ASSERT_LT(parts, last.size());
    EXPECT_EQ(SummariseTwin(Map::Logistic(), 2.8F, 999).partsAt, static_cast<int>(parts));
}

// The largest gap counts the start, so a twin that never parts stays within
// at least the 0.001 they start apart; one that ends nearer, to the
// thousandth, than it started draws closer.
TEST(Twin, CountsTheStartAndSaysWhenTheTwoDrawCloser) {
    struct Case {
        float rate;
        int start;
        bool closer;
    };
    for (const Case c : {Case{3.83F, 500, true}, Case{1.0F, 500, true}, Case{3.48F, 300, false}}) {
        const TwinSummary summary = SummariseTwin(Map::Logistic(), c.rate, c.start);
        const OrbitValues x = Orbit(Map::Logistic(), c.rate, StartValue(c.start));
        const OrbitValues y = Orbit(Map::Logistic(), c.rate, StartValue(TwinStart(c.start)));
        EXPECT_EQ(summary.partsAt, 0) << c.rate;
        EXPECT_EQ(summary.first, std::fabs(x[0] - y[0])) << c.rate;
        EXPECT_EQ(summary.last, std::fabs(x[kSegments] - y[kSegments])) << c.rate;
        EXPECT_GE(summary.largest, summary.first) << c.rate;
        EXPECT_EQ(summary.closer, c.closer) << c.rate;
        if (c.closer) {
            EXPECT_LT(std::lround(summary.last * 1000.0F), std::lround(summary.first * 1000.0F)) << c.rate;
        }
    }
}

// Rates between the sweep's frames, drawn in double precision: the same
// bytes here as on the page, which holds its pictures to these hashes too.
TEST(Frame, RatesBetweenTheFramesAreTheRecordedPictures) {
    const std::vector<std::string> lines = RecordedLines(VANTREEL_TEST_DATA "/rate_hashes.txt");
    ASSERT_GE(lines.size(), 4U) << "tests/data/rate_hashes.txt";
    for (const std::string& line : lines) {
        const std::optional<RecordedRatePicture> picture = ReadRatePicture(line);
        ASSERT_TRUE(picture) << line;
        const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBlack);
        ASSERT_FALSE(AnyRate(picture->rate).single) << line;
        DrawFrame(AnyRate(picture->rate), picture->options);
        EXPECT_EQ(PictureHashText(buffer.Pixels()), picture->hash) << line;
    }
}

}  // namespace
