/*
 * Runs the program on a private X server for two whole passes of its sweep, reading the window
 * back about once a second. Each read-back has to match a sweep frame and move the count forward.
 * Resident memory is sampled once after the first pass and again after the second, so memory taken
 * at start-up is part of the baseline and not counted as growth.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "support/program.h"
#include "support/sweep_frames.h"
#include "support/x_client.h"
#include "support/xvfb.h"

namespace {

using std::chrono::milliseconds;

TEST(Soak, TwoWholeSweepsShowExactFramesWithFlatMemory) {
    const milliseconds kTimeout(15000);
    const long kAllowedGrowthKiB = 1024;

    const Xvfb server(true);
    const auto program = StartProgram(server.Display());
    XClient x(server.Display());
    int first = -1;
    const unsigned long window = WaitForFirstFrame(x, program->Pid(), kTimeout, &first);
    ASSERT_NE(window, 0U) << program->Stderr();

    SweepCounter counter(first);
    std::optional<long> afterFirstSweep;
    long afterSecondSweep = -1;
    int readBacks = 0;
    // The count grows by the distance between read-backs, so it can step over a threshold without
    // hitting it; hence the comparisons here and below are not for equality.
    while (counter.Frames() < 2L * kSweepLength) {
        std::this_thread::sleep_for(milliseconds(1000));
        // Every read-back must be a frame of the sweep, whatever the rate.
        const int index = WaitForSweepFrame(x, window, kTimeout);
        ASSERT_GE(index, 0) << "read-back " << readBacks << " is not a frame of the sweep";
        ASSERT_GT(counter.Advance(index), 0) << "the animation stalled at frame " << index;
        ++readBacks;
        if (!afterFirstSweep && counter.Frames() >= kSweepLength) {
            afterFirstSweep = StatusKiB(program->Pid(), "VmRSS");
        }
    }
    afterSecondSweep = StatusKiB(program->Pid(), "VmRSS");
    RecordProperty("frames", static_cast<int>(counter.Frames()));
    RecordProperty("rss_after_first_sweep_kib", static_cast<int>(afterFirstSweep.value_or(-1)));
    RecordProperty("rss_after_second_sweep_kib", static_cast<int>(afterSecondSweep));

    // StatusKiB reports failure as -1, which still fills the optional, so the value itself is
    // checked too.
    ASSERT_TRUE(afterFirstSweep.has_value());
    ASSERT_GT(*afterFirstSweep, 0);
    ASSERT_GT(afterSecondSweep, 0);
    // The difference is absolute: a drop of more than 1024 KiB fails as well.
    EXPECT_LE(std::labs(afterSecondSweep - *afterFirstSweep), kAllowedGrowthKiB)
        << "resident memory went from " << *afterFirstSweep << " KiB to " << afterSecondSweep << " KiB";

    x.RequestClose(window);
    EXPECT_EQ(program->WaitExit(milliseconds(5000)), 0) << program->Stderr();
    EXPECT_EQ(program->Stdout(), "");
}

}  // namespace
