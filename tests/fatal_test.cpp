#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "sdl/csdl.h"
#include "sdl/video_driver.h"
#include "support/dummy_video.h"

namespace {

// Runs `call` with standard output moved onto the death test's captured
// standard error and the real standard error silenced, so that the expected
// output below can only have come from standard output.
void WithStdoutCaptured(const std::function<void()>& call) {
    const int captured = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);
    dup2(captured, STDOUT_FILENO);
    call();
}

struct FatalCase {
    const char* method;
    std::function<void()> call;
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.method; }

SDL_Renderer* DummyRenderer() {
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 4, 4, 0);
    return SDL_CreateRenderer(window, -1, 0);
}

std::vector<FatalCase> Cases() {
    return {
        {"CSDL::Init",
         [] {
             setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
             sdl.Init(SDL_INIT_VIDEO);
         }},
        {"CSDL::CreateWindow",
         [] {
             sdl.Init(SDL_INIT_VIDEO);
             sdl.CreateWindow("t", 0, 0, 1 << 20, 4, 0);
         }},
        {"CSDL::CreateRenderer", [] { sdl.CreateRenderer(nullptr, -1, 0); }},
        {"CSDL::SetRenderDrawColor", [] { sdl.SetRenderDrawColor(nullptr, 1, 2, 3, 4); }},
        {"CSDL::RenderClear", [] { sdl.RenderClear(nullptr); }},
        {"CSDL::CreateTexture",
         [] {
             sdl.Init(SDL_INIT_VIDEO);
             sdl.CreateTexture(DummyRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 0, 4);
         }},
        {"CSDL::UpdateTexture",
         [] {
             const Uint32 pixel = 0;
             sdl.UpdateTexture(nullptr, nullptr, &pixel, 4);
         }},
        {"CSDL::RenderCopy",
         [] {
             sdl.Init(SDL_INIT_VIDEO);
             sdl.RenderCopy(DummyRenderer(), nullptr, nullptr, nullptr);
         }},
    };
}

class FatalTest : public DummyVideo, public testing::WithParamInterface<FatalCase> {};

TEST_P(FatalTest, AFailedCheckedCallPrintsOneLineOnStdoutAndExitsOne) {
    const FatalCase& c = GetParam();
    const std::string line = std::string("^Error in ") + c.method + " : [^\n]+\n$";
    EXPECT_EXIT(WithStdoutCaptured(c.call), testing::ExitedWithCode(1), line);
}

INSTANTIATE_TEST_SUITE_P(CheckedCalls, FatalTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FatalCase>& info) {
                             return std::string(info.param.method).substr(6);
                         });

TEST_F(DummyVideo, FatalReportsSdlsLastErrorText) {
    EXPECT_EXIT(WithStdoutCaptured([] {
                    SDL_SetError("the reason %d", 42);
                    sdl.Fatal("CSDL::Something");
                }),
                testing::ExitedWithCode(1), "^Error in CSDL::Something : the reason 42\n$");
}

struct DriverCase {
    const char* current;
    const char* requested;
    bool headless;
};

class HeadlessFallbackTest : public testing::TestWithParam<DriverCase> {};

TEST_P(HeadlessFallbackTest, OnlyAWindowlessDriverThatNobodyAskedForCounts) {
    const DriverCase& c = GetParam();
    EXPECT_EQ(IsHeadlessFallback(c.current, c.requested), c.headless);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, HeadlessFallbackTest,
    testing::Values(DriverCase{"x11", nullptr, false}, DriverCase{"wayland", "x11", false},
                    DriverCase{nullptr, nullptr, false}, DriverCase{"offscreen", nullptr, true},
                    DriverCase{"dummy", nullptr, true}, DriverCase{"offscreen", "", true},
                    DriverCase{"offscreen", "x11,wayland", true}, DriverCase{"offscreen", "offscreen", false},
                    DriverCase{"dummy", "DUMMY", false}, DriverCase{"offscreen", "x11,offscreen", false},
                    DriverCase{"offscreen", "offscreenx", true}));

}  // namespace
