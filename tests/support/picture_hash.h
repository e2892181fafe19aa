#pragma once

#include <cstdint>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "sdl/color.h"

// FNV-1a, 64 bits, over each pixel's red, green, blue and alpha: the same
// account of a picture's bytes as the page's tests keep.
inline std::uint64_t PictureHash(const std::vector<CColor>& pixels) {
    const auto add = [](std::uint64_t hash, std::uint8_t byte) { return (hash ^ byte) * 0x100000001b3U; };
    return std::accumulate(pixels.begin(), pixels.end(), std::uint64_t{0xcbf29ce484222325U},
                           [&add](std::uint64_t hash, CColor pixel) {
                               return add(add(add(add(hash, pixel.Red()), pixel.Green()), pixel.Blue()),
                                          pixel.Alpha());
                           });
}

// The same as hexadecimal text, as tests/data records it.
inline std::string PictureHashText(const std::vector<CColor>& pixels) {
    std::ostringstream hash;
    hash << std::hex << PictureHash(pixels);
    return hash.str();
}

// The lines of the recorded file `path` that are neither empty nor comments
// ("#" first); none where the file cannot be read.
inline std::vector<std::string> RecordedLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line[0] != '#') {
            lines.push_back(line);
        }
    }
    return lines;
}
