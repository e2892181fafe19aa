// The real program on a real Wayland compositor through SDL's native Wayland
// driver, with no X display in its environment: Weston runs nested in a
// private Xvfb, and its output window there is read back.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/frame.h"
#include "app/orbit_picture.h"
#include "maps/orbit.h"
#include "support/program.h"
#include "support/scratch_dir.h"
#include "support/screen_buffer.h"
#include "support/sweep_frames.h"
#include "support/weston.h"
#include "support/x_client.h"
#include "support/xvfb.h"

namespace {

using std::chrono::milliseconds;

const milliseconds kStartTimeout(20000);
const milliseconds kExitTimeout(5000);

// Weston draws its pointer over the program's frame. It is moved to the
// output's top-left corner, which frames leave black until the rate nears 4,
// and read-backs are matched with that corner blanked out: a match counts
// only for a frame that is black there itself, so no drawn pixel is hidden.
constexpr int kPointerCorner = 32;

bool CornerIsBlack(int index) {
    const ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBackgroundColor);
    DrawFrame(SweepRate(index), OrbitFrame(Map::Logistic()));
    const auto drawn = buffer.PixelsOtherThan(kBackgroundColor);
    return std::none_of(drawn.begin(), drawn.end(), [](const std::pair<int, int>& pixel) {
        return pixel.first < kPointerCorner && pixel.second < kPointerCorner;
    });
}

// The sweep index of the first read-back of `output` that is a frame other
// than `other` outside the pointer's corner, or -1 after kStartTimeout.
int WaitForFrameBesidePointer(XClient& x, unsigned long output, int other = -1) {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::vector<std::uint32_t> shown = x.Capture(output);
        if (shown.size() == static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
            for (int y = 0; y < kPointerCorner; ++y) {
                std::fill_n(shown.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth, kPointerCorner,
                            0U);
            }
            const int index = MatchSweepFrame(shown);
            if (index >= 0 && index != other && CornerIsBlack(index)) {
                return index;
            }
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
    return -1;
}

TEST(Wayland, ShowsExactSweepFramesAndEndsCleanlyOnSigterm) {
    const Xvfb server(true);
    XClient x(server.Display());
    const Weston weston(server.Display());
    const unsigned long output = x.WaitForTopLevelWindow(kStartTimeout);
    ASSERT_NE(output, 0U) << "Weston's output window never appeared";
    x.MovePointerTo(0, 0);  // the output window's top-left corner

    ChildProcess::Environment environment = weston.ClientEnvironment();
    environment["SDL_VIDEODRIVER"] = "wayland";
#ifdef VANTREEL_SANITIZED
    // SDL 2.26's Wayland driver and libdecor leave allocations behind at
    // shutdown, in libraries without symbols or already unloaded, which no
    // suppression can name; the X11 window tests check the program for leaks.
    environment["ASAN_OPTIONS"] = "detect_leaks=0";
#endif
    const auto program = StartProgram(std::nullopt, {}, environment);
    const auto since = std::chrono::steady_clock::now();
    const int first = WaitForFrameBesidePointer(x, output);
    ASSERT_GE(first, 0) << "the compositor never showed a frame of the sweep\n" << program->Stderr();

    std::this_thread::sleep_for(milliseconds(300));
    const int later = WaitForFrameBesidePointer(x, output, first);
    ASSERT_GE(later, 0);
    // The frame loop sleeps 16 ms a frame: a busy machine only draws fewer.
    const auto elapsed = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - since);
    const int advanced = SweepCounter(first).Advance(later);
    EXPECT_GT(advanced, 0) << "frames " << first << " then " << later;
    EXPECT_LE(advanced, elapsed.count() / 16 + 2)
        << "frames " << first << " then " << later << " in " << elapsed.count() << " ms";

    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitExit(kExitTimeout), 0) << program->Stderr();
    EXPECT_EQ(program->Stdout(), "");
}

TEST(Wayland, WithNoCompositorListeningItSaysThereIsNoDisplay) {
    // A socket that is bound but never listened on: connecting is refused, as
    // it is when the compositor that made the socket has gone.
    const ScratchDir dir;
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (dir.Path() / "wayland-0").string();
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const auto program = StartProgram(
        std::nullopt, {}, {{"XDG_RUNTIME_DIR", dir.Path().string()}, {"WAYLAND_DISPLAY", "wayland-0"}});
    EXPECT_EQ(program->WaitExit(kExitTimeout), 1);
    EXPECT_EQ(program->Stdout(),
              "Error in CSDL::Init : no display found (set DISPLAY or WAYLAND_DISPLAY to a running "
              "display server)\n");
    close(fd);
}

}  // namespace
