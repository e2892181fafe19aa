// frame_index FILE: prints the sweep index of the frame whose picture FILE
// holds (721 × 720 pixels as RGBA bytes, row-major), or -1 if it is none.
// Built for Node.js beside the page, so that the browser tests compare what
// the page shows with the C++ renderer's own frames.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/sweep_frames.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: frame_index FILE\n", stderr);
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
    std::printf("%d\n", MatchSweepFrame(rgb));
    return 0;
}
