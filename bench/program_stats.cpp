// Runs vantreel and the SDL-calls baseline in turn, each for ten seconds in a
// private Xvfb server with Mesa's OpenGL, and prints for each: frames per
// second, CPU time per frame, peak resident memory, the time from start to
// the first presented frame, and the time from a close request, right after a
// burst of pointer motion, to the program's exit.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/program.h"
#include "support/sweep_frames.h"
#include "support/x_client.h"
#include "support/xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::chrono::seconds kRunTime(10);
const std::chrono::milliseconds kTimeout(15000);

struct Stats {
    double fps = 0;
    double cpuMsPerFrame = 0;
    long peakKiB = 0;
    double firstFrameMs = 0;
    double closeMs = 0;
};

// User plus system CPU time of process `pid`, all its threads, in seconds.
double CpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // Fields after the parenthesised command name; utime and stime are the
    // 14th and 15th fields of the whole line.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool HasWhitePixel(const std::vector<std::uint32_t>& rgb) {
    return std::any_of(rgb.begin(), rgb.end(), [](std::uint32_t pixel) { return pixel == 0xFFFFFFU; });
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Measures one program. vantreel's frames are counted from the sweep index of
// its read-back pictures; the baseline reports its own count on exit.
bool Measure(const Xvfb& server, const std::string& program, const std::string& title, bool isVantreel,
             Stats* stats) {
    const Clock::time_point start = Clock::now();
    ChildProcess child(program, {}, ProgramEnvironment(server.Display()));
    XClient x(server.Display());
    std::vector<std::uint32_t> picture;
    const unsigned long window =
        WaitForPicture(x, title, child.Pid(), kTimeout, [&picture](const std::vector<std::uint32_t>& rgb) {
            picture = rgb;
            return HasWhitePixel(rgb);
        });
    if (window == 0) {
        std::fprintf(stderr, "%s: never drew a frame\n%s", title.c_str(), child.Stderr().c_str());
        return false;
    }
    const Clock::time_point first = Clock::now();
    stats->firstFrameMs = Milliseconds(first - start);
    const int firstIndex = isVantreel ? MatchSweepFrame(picture) : 0;
    const double firstCpu = CpuSeconds(child.Pid());

    std::this_thread::sleep_for(kRunTime);
    const int lastIndex = isVantreel ? WaitForSweepFrame(x, window, kTimeout) : 0;
    const Clock::time_point last = Clock::now();
    const double lastCpu = CpuSeconds(child.Pid());
    stats->peakKiB = StatusKiB(child.Pid(), "VmHWM");
    x.MovePointer(window, 600);
    x.RequestClose(window);
    const Clock::time_point closing = Clock::now();
    if (child.WaitExit(kTimeout) != 0) {
        std::fprintf(stderr, "%s: did not exit cleanly\n", title.c_str());
        return false;
    }
    stats->closeMs = Milliseconds(Clock::now() - closing);
    if (isVantreel) {
        if (firstIndex < 0 || lastIndex < 0) {
            std::fprintf(stderr, "vantreel: a read-back was not a frame of the sweep\n");
            return false;
        }
        stats->fps = SweepCounter(firstIndex).Advance(lastIndex) / (Milliseconds(last - first) / 1000.0);
    } else {
        long frames = 0;
        double seconds = 0;
        if (std::sscanf(child.Stdout().c_str(), "frames %ld seconds %lf", &frames, &seconds) != 2 ||
            seconds <= 0) {
            std::fprintf(stderr, "%s: no frame count\n", title.c_str());
            return false;
        }
        stats->fps = static_cast<double>(frames) / seconds;
    }
    stats->cpuMsPerFrame = (lastCpu - firstCpu) * 1000.0 / (stats->fps * Milliseconds(last - first) / 1000.0);
    return true;
}

void Print(const char* name, const Stats& s) {
    std::printf("%-30s %8.1f %14.2f %14.1f %16.0f %10.0f\n", name, s.fps, s.cpuMsPerFrame,
                static_cast<double>(s.peakKiB) / 1024.0, s.firstFrameMs, s.closeMs);
}

}  // namespace

int main() {
    const Xvfb server(true);
    Stats vantreel;
    Stats baseline;
    if (!Measure(server, VANTREEL_EXE, "Vantreel", true, &vantreel) ||
        !Measure(server, VANTREEL_BASELINE_EXE, "Vantreel baseline", false, &baseline)) {
        return 1;
    }
    std::printf("Each program ran %lld s in Xvfb with Mesa's OpenGL (llvmpipe).\n\n",
                static_cast<long long>(kRunTime.count()));
    std::printf("%-30s %8s %14s %14s %16s %10s\n", "program", "fps", "CPU ms/frame", "peak RSS MiB",
                "first frame ms", "close ms");
    Print("vantreel (pixel buffer)", vantreel);
    Print("baseline (SDL draw calls)", baseline);
    std::printf(
        "\nvantreel / baseline: fps %.3f, CPU per frame %.3f, peak RSS %.3f, first frame %.3f, close %.3f\n",
        vantreel.fps / baseline.fps, vantreel.cpuMsPerFrame / baseline.cpuMsPerFrame,
        static_cast<double>(vantreel.peakKiB) / static_cast<double>(baseline.peakKiB),
        vantreel.firstFrameMs / baseline.firstFrameMs, vantreel.closeMs / baseline.closeMs);
    return 0;
}
