/*
 * Tells whether SDL settled on a driver without a visible window that nobody had asked for.
 */
#include "sdl/video_driver.h"

#include <strings.h>

#include <string>

namespace {

bool ShowsNoWindow(const char* driver) {
    return strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0;
}

bool ListNames(const char* list, const char* driver) {
    const std::string names = list;
    std::size_t start = 0;
    // After the last name, start becomes size + 1, which ends the loop.
    while (start <= names.size()) {
        std::size_t end = names.find(',', start);
        if (end == std::string::npos) {
            end = names.size();
        }
        if (strcasecmp(names.substr(start, end - start).c_str(), driver) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

bool IsHeadlessFallback(const char* current, const char* requested) {
    if (current == nullptr || !ShowsNoWindow(current)) {
        return false;
    }
    // A request of "x11,dummy" makes "dummy" a chosen driver, not a fallback.
    return requested == nullptr || !ListNames(requested, current);
}
