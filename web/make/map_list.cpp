// Usage: node map_list.cjs json|script
//
// Prints the program's built-in maps in its own order (kMapKinds), for the
// page and its build: each map's id ("logistic"), f(x) as the page writes
// it, its ranges [r1, r2, x1, x2] and its hump (by the name the page reads
// it in the program's records, kHumpNames: "one" for one smooth hump). "json" prints the list as JSON, which
// make_page.py and the page's tests read; "script" prints the page's script
// maps.js, `self.VantreelMaps = [...];`. A map's place in the list is its
// number in the program, so the page cannot name the maps in another order.
// The output depends on the source alone: fixed keys in a fixed order, each
// number in the fewest digits that read back as it.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "maps/map.h"

namespace {

// `hump`'s name as the page reads it (kHumpNames).
std::string_view HumpName(HumpReason hump) {
    std::string_view names = kHumpNames;
    for (int skip = static_cast<int>(hump); skip > 0; --skip) {
        names.remove_prefix(names.find(' ') + 1);
    }
    return names.substr(0, names.find(' '));
}

// `value` in the fewest significant digits that read back as it: 0, 4, 0.5.
std::string Number(double value) {
    std::array<char, 32> text{};
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*g", digits, value);
        if (std::strtod(text.data(), nullptr) == value) {
            break;
        }
    }
    return text.data();
}

// `text` (UTF-8) as a JSON string: quotes, backslashes and control
// characters escaped, every other byte as it is.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", static_cast<unsigned>(c));
            quoted += escape.data();
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string MapList() {
    std::string list = "[\n";
    for (std::size_t i = 0; i < kMapKinds.size(); ++i) {
        const Map& map = Map::Of(kMapKinds[i]);
        const MapRanges& ranges = map.Ranges();
        list += "  {\"id\": " + Quoted(map.Id()) + ", \"formula\": " + Quoted(map.Formula()) +
                ", \"ranges\": [" + Number(ranges.r1) + ", " + Number(ranges.r2) + ", " + Number(ranges.x1) +
                ", " + Number(ranges.x2) + "], \"hump\": " + Quoted(HumpName(map.Hump())) + "}";
        list += i + 1 < kMapKinds.size() ? ",\n" : "\n";
    }
    return list + "]";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view form = argc == 2 ? argv[1] : "";
    if (form == "json") {
        std::fputs((MapList() + "\n").c_str(), stdout);
    } else if (form == "script") {
        std::fputs(
            "// The program's built-in maps, in its order: written by the build\n"
            "// (web/make/map_list.cpp) from the program's own list.\n"
            "'use strict';\n",
            stdout);
        std::fputs(("self.VantreelMaps = " + MapList() + ";\n").c_str(), stdout);
    } else {
        std::fputs("usage: map_list json|script\n", stderr);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
