// Captures frames of the real program for the docs and the icons.
//
// Usage: capture_frame OUT.ppm INDEX [OUT.ppm INDEX ...]
//
// Runs vantreel in a private Xvfb server with Mesa's OpenGL and, for each
// pair in ascending INDEX order, writes the first read-back of its window that
// is frame INDEX of the rate sweep or a later one as a binary PPM (the window
// shows one frame in about 20 ms, so a read-back may land a frame or two on).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/orbit.h"
#include "support/program.h"
#include "support/sweep_frames.h"
#include "support/x_client.h"
#include "support/xvfb.h"

namespace {

bool WritePpm(const std::string& path, const std::vector<std::uint32_t>& rgb) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kScreenWidth << " " << kScreenHeight << "\n255\n";
    for (const std::uint32_t pixel : rgb) {
        const char bytes[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                               static_cast<char>(pixel)};
        out.write(bytes, sizeof bytes);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, int>> targets;
    for (int i = 1; i + 1 < argc; i += 2) {
        char* end = nullptr;
        const long index = std::strtol(argv[i + 1], &end, 10);
        if (*end != '\0' || index < 0 || index >= kSweepLength ||
            (!targets.empty() && index <= targets.back().second)) {
            std::fprintf(stderr, "capture_frame: %s is not a frame index above the previous one (0 to %d)\n",
                         argv[i + 1], kSweepLength - 1);
            return 2;
        }
        targets.emplace_back(argv[i], static_cast<int>(index));
    }
    if (targets.empty() || argc % 2 == 0) {
        std::fprintf(stderr, "usage: capture_frame OUT.ppm INDEX [OUT.ppm INDEX ...]\n");
        return 2;
    }

    const std::chrono::milliseconds timeout(15000);
    const Xvfb server(true);
    const auto program = StartProgram(server.Display());
    XClient x(server.Display());
    int index = -1;
    const unsigned long window = WaitForFirstFrame(x, program->Pid(), timeout, &index);
    if (window == 0) {
        std::fprintf(stderr, "capture_frame: vantreel showed no frame\n%s", program->Stderr().c_str());
        return 1;
    }
    for (const auto& [path, target] : targets) {
        std::vector<std::uint32_t> picture;
        // The sweep reaches its last frame in under a minute.
        index = WaitForSweepFrame(x, window, std::chrono::milliseconds(90000), target, &picture);
        if (index < 0) {
            std::fprintf(stderr, "capture_frame: vantreel never showed frame %d\n", target);
            return 1;
        }
        if (!WritePpm(path, picture)) {
            std::fprintf(stderr, "capture_frame: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: frame %d (rate %.3f)\n", path.c_str(), index, static_cast<double>(SweepRate(index)));
    }
    x.RequestClose(window);
    return program->WaitExit(timeout) == 0 ? 0 : 1;
}
