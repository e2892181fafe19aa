#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/animation_checks.h"
#include "support/child_process.h"
#include "support/program.h"
#include "support/sweep_frames.h"
#include "support/x_client.h"
#include "support/xvfb.h"

namespace {

using std::chrono::milliseconds;

const milliseconds kStartTimeout(15000);
const milliseconds kExitTimeout(5000);

class WindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<Xvfb>(true); }
    static void TearDownTestSuite() { server_.reset(); }

    static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args = {}) {
        return StartProgram(server_->Display(), args);
    }

    static int WaitForFrame(XClient& x, unsigned long window) {
        return WaitForSweepFrame(x, window, kStartTimeout);
    }

    static std::unique_ptr<Xvfb> server_;
};

std::unique_ptr<Xvfb> WindowTest::server_;

struct RunCase {
    const char* name;
    std::vector<std::string> args;
    int stopSignal;  // 0: the window's close button
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class WindowRunTest : public WindowTest, public testing::WithParamInterface<RunCase> {};

TEST_P(WindowRunTest, AnimatesTheSweepAndExitsCleanly) {
    const RunCase& c = GetParam();
    const auto program = Start(c.args);
    XClient x(server_->Display());
    int first = -1;
    const unsigned long window = WaitForFirstFrame(x, program->Pid(), kStartTimeout, &first);
    ASSERT_NE(window, 0U) << "the window never showed a frame of the sweep\n" << program->Stderr();
    ExpectAnimatedWindow(x, window, first, kStartTimeout);

    if (c.stopSignal == 0) {
        x.RequestClose(window);
    } else {
        program->Signal(c.stopSignal);
    }
    EXPECT_EQ(program->WaitExit(kExitTimeout), 0) << program->Stderr();
    EXPECT_EQ(program->Stdout(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WindowRunTest,
    testing::Values(RunCase{"CloseButton", {}, 0}, RunCase{"Sigterm", {}, SIGTERM},
                    RunCase{"Sigint", {}, SIGINT},
                    RunCase{"ArgumentsThenCloseButton", {"--help", "-x", "", "720", "no such file"}, 0},
                    RunCase{"ArgumentsThenSigterm", {"--version", "-v"}, SIGTERM}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// How soon it closes is measured by bench/program_stats; here it must close,
// cleanly, with the burst's events still queued.
TEST_F(WindowTest, ClosesAfterABurstOfPointerMotion) {
    const auto program = Start();
    XClient x(server_->Display());
    int first = -1;
    const unsigned long window = WaitForFirstFrame(x, program->Pid(), kStartTimeout, &first);
    ASSERT_NE(window, 0U) << program->Stderr();

    x.MovePointer(window, 600);
    x.RequestClose(window);
    EXPECT_EQ(program->WaitExit(kExitTimeout), 0) << program->Stderr();
    EXPECT_EQ(program->Stdout(), "");
}

TEST_F(WindowTest, KeepsShowingExactFramesForSeconds) {
    const auto program = Start();
    XClient x(server_->Display());
    int first = -1;
    const unsigned long window = WaitForFirstFrame(x, program->Pid(), kStartTimeout, &first);
    ASSERT_NE(window, 0U) << program->Stderr();

    SweepCounter counter(first);
    for (int readBack = 0; readBack < 12; ++readBack) {
        std::this_thread::sleep_for(milliseconds(250));
        const int index = WaitForFrame(x, window);
        ASSERT_GE(index, 0) << "read-back " << readBack;
        EXPECT_GT(counter.Advance(index), 0) << "read-back " << readBack;
    }
    x.RequestClose(window);
    EXPECT_EQ(program->WaitExit(kExitTimeout), 0) << program->Stderr();
    EXPECT_EQ(program->Stdout(), "");
}

TEST(StartFailure, WithoutAnyDisplayItSaysSoAndExitsOne) {
    const auto program = StartProgram(std::nullopt);
    EXPECT_EQ(program->WaitExit(kExitTimeout), 1);
    EXPECT_EQ(program->Stdout(),
              "Error in CSDL::Init : no display found (set DISPLAY or WAYLAND_DISPLAY to a running "
              "display server)\n");
}

TEST(StartFailure, WithoutOpenGlNoAcceleratedRendererExists) {
    const Xvfb server(false);
    const auto program = StartProgram(server.Display());
    EXPECT_EQ(program->WaitExit(kExitTimeout), 1);
    EXPECT_THAT(program->Stdout(), testing::MatchesRegex("Error in CSDL::CreateRenderer : [^\n]+\n"));
}

}  // namespace
