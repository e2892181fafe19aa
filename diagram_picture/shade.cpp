#include "diagram_picture/shade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// 64 for one value, a step of 32 for each doubling, white from 64 on.
// Chaotic bands spread their values a few to a pixel, so their denser edges
// and folds stand out.
CColor DiagramShade(std::uint16_t hits) {
    if (hits == 0) {
        return {0, 0, 0, 255};
    }
    const double level = std::min(255.0, 64.0 + 32.0 * std::log2(static_cast<double>(hits)));
    const auto grey = static_cast<std::uint8_t>(level);
    return {grey, grey, grey, 255};
}
