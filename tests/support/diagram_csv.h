#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/numbers_csv.h"

// The period column of the diagram's CSV text for `view`, a field for each
// column.
inline std::vector<std::string> CsvPeriods(const DiagramView& view, MapKind map) {
    std::istringstream text(DiagramCsv(view, Map::Of(map)));
    std::vector<std::string> periods;
    std::string line;
    std::getline(text, line);  // the header
    while (std::getline(text, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i <= 3; ++i) {
            std::getline(fields, field, ',');
        }
        periods.push_back(field);
    }
    return periods;
}
