// frame_index FILE [FIRST]: prints the sweep index of the first frame from
// FIRST (default 0) on whose picture FILE holds (721 × 720 pixels as RGBA
// bytes, row-major), or -1 if it is none.
// frame_index --rates: prints the rates of every frame of the sweep, a line each.
// Built for Node.js beside the page, so that the browser tests compare what
// the page shows with the C++ renderer's own frames.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/sweep_frames.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--rates") == 0) {
        float rate = 0.0F;
        for (int k = 0; k < kSweepLength; ++k, rate = NextRate(rate)) {
            std::printf("%.9g\n", static_cast<double>(rate));
        }
        return 0;
    }
    if (argc != 2 && argc != 3) {
        std::fputs("usage: frame_index FILE [FIRST] | frame_index --rates\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> rgba((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (!in.is_open() || rgba.empty() || rgba.size() % 4 != 0) {
        std::fprintf(stderr, "frame_index: cannot read %s as RGBA pixels\n", argv[1]);
        return 2;
    }
    std::vector<std::uint32_t> rgb(rgba.size() / 4);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = (std::uint32_t{rgba[4 * i]} << 16) | (std::uint32_t{rgba[4 * i + 1]} << 8) | rgba[4 * i + 2];
    }
    std::printf("%d\n", MatchSweepFrame(rgb, argc == 3 ? std::atoi(argv[2]) : 0));
    return 0;
}
