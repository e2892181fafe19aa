#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "app/frame.h"
#include "maps/maps.h"

// One line of tests/data/rate_hashes.txt: a picture drawn at a rate between
// the sweep's frames, "logistic 3.8318740552 cobweb 500 0 3 <hash>": the
// map's id, the rate, the view, the start, the twin, the iterate and the
// picture's hash. Its options' map is the built-in map of that id.
struct RecordedRatePicture {
    std::string id;
    double rate = 0.0;
    FrameOptions options;
    std::string hash;
};

// The line read, or none for one that is not such a picture or names no
// built-in map.
inline std::optional<RecordedRatePicture> ReadRatePicture(const std::string& line) {
    constexpr const char* kViews[] = {"orbit", "cobweb", "histogram", "distance"};
    std::istringstream fields(line);
    RecordedRatePicture picture{{}, 0.0, OrbitFrame(Map::Logistic()), {}};
    std::string viewName;
    fields >> picture.id >> picture.rate >> viewName >> picture.options.startThousandths >>
        picture.options.twin >> picture.options.cobwebN >> picture.hash;
    const auto* view = std::find(std::begin(kViews), std::end(kViews), viewName);
    const std::optional<MapKind> map = MapNamed(picture.id);
    if (!fields || view == std::end(kViews) || !map) {
        return std::nullopt;
    }
    picture.options.view = static_cast<FrameView>(view - std::begin(kViews));
    picture.options.map = Map::Of(*map);
    return picture;
}
