#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/sweep_frames.h"
#include "support/x_client.h"
#include "support/xvfb.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

const milliseconds kStartTimeout(15000);
const milliseconds kExitTimeout(5000);
#ifdef VANTREEL_SANITIZED
// The instrumented build draws, uploads and tears down about twice as slowly;
// the plain build holds the program to the real bound.
const milliseconds kCloseBound(200);
#else
const milliseconds kCloseBound(100);
#endif

// The program's environment on `display` (nullopt: no display at all), with
// SDL left to pick its driver, whatever the test runner's environment holds.
ChildProcess::Environment OnDisplay(const std::optional<std::string>& display) {
    ChildProcess::Environment environment{{"DISPLAY", display},
                                          {"WAYLAND_DISPLAY", std::nullopt},
                                          {"SDL_VIDEODRIVER", std::nullopt},
                                          {"SDL_RENDER_DRIVER", std::nullopt}};
#ifdef VANTREEL_PRELOAD
    environment["LD_PRELOAD"] = VANTREEL_PRELOAD;
#endif
    return environment;
}

class WindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<Xvfb>(true); }
    static void TearDownTestSuite() { server_.reset(); }

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args = {}) {
        return std::make_unique<ChildProcess>(VANTREEL_EXE, args, OnDisplay(server_->Display()));
    }

    // The sweep index of the first picture read back that is a whole frame.
    static int WaitForFrame(XClient& x, unsigned long window) {
        const auto deadline = steady_clock::now() + kStartTimeout;
        while (steady_clock::now() < deadline) {
            const int index = MatchSweepFrame(x.Capture(window));
            if (index >= 0) {
                return index;
            }
            std::this_thread::sleep_for(milliseconds(10));
        }
        return -1;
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
    const unsigned long window = x.WaitForWindow("Vantreel", kStartTimeout);
    ASSERT_NE(window, 0U) << program->Stderr();
    int width = 0;
    int height = 0;
    x.Size(window, &width, &height);
    EXPECT_EQ(width, 721);
    EXPECT_EQ(height, 720);

    const int first = WaitForFrame(x, window);
    ASSERT_GE(first, 0) << "the window never showed a frame of the sweep";
    std::this_thread::sleep_for(milliseconds(300));
    const int later = WaitForFrame(x, window);
    ASSERT_GE(later, 0);
    const int advanced = (later - first + 2000) % 2000;
    EXPECT_GT(advanced, 0) << "frames " << first << " then " << later;
    EXPECT_LT(advanced, 200) << "frames " << first << " then " << later;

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

TEST_F(WindowTest, ClosesPromptlyAfterABurstOfPointerMotion) {
#ifdef VANTREEL_SANITIZED
    // LeakSanitizer's scan at exit takes a few hundred milliseconds of its
    // own; the other window tests check for leaks.
    const auto program = std::make_unique<ChildProcess>(VANTREEL_EXE, std::vector<std::string>{}, [] {
        auto environment = OnDisplay(server_->Display());
        environment["ASAN_OPTIONS"] = "detect_leaks=0";
        return environment;
    }());
#else
    const auto program = Start();
#endif
    XClient x(server_->Display());
    const unsigned long window = x.WaitForWindow("Vantreel", kStartTimeout);
    ASSERT_NE(window, 0U) << program->Stderr();
    ASSERT_GE(WaitForFrame(x, window), 0);

    x.MovePointer(window, 600);
    x.RequestClose(window);
    const auto requested = steady_clock::now();
    EXPECT_EQ(program->WaitExit(kExitTimeout), 0) << program->Stderr();
    const auto took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - requested);
    RecordProperty("close_ms", static_cast<int>(took.count()));
    EXPECT_LE(took.count(), kCloseBound.count()) << "closing took " << took.count() << " ms";
}

TEST(StartFailure, WithoutAnyDisplayItSaysSoAndExitsOne) {
    ChildProcess program(VANTREEL_EXE, {}, OnDisplay(std::nullopt));
    EXPECT_EQ(program.WaitExit(kExitTimeout), 1);
    EXPECT_EQ(program.Stdout(),
              "Error in CSDL::Init : no display found (set DISPLAY or WAYLAND_DISPLAY to a running "
              "display server)\n");
}

TEST(StartFailure, WithoutOpenGlNoAcceleratedRendererExists) {
    const Xvfb server(false);
    ChildProcess program(VANTREEL_EXE, {}, OnDisplay(server.Display()));
    EXPECT_EQ(program.WaitExit(kExitTimeout), 1);
    EXPECT_THAT(program.Stdout(), testing::MatchesRegex("Error in CSDL::CreateRenderer : [^\n]+\n"));
}

}  // namespace
