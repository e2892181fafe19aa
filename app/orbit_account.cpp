#include "app/orbit_account.h"

#include <cmath>

#include "app/orbit_summary.h"
#include "diagram/long_run.h"

OrbitAccount TellOrbit(float rate, float start, MapKind map) {
    using Says = OrbitAccount::Says;
    const LongRun run = LongRunAt(rate, map);
    OrbitSummary shown = SummariseOrbit(rate, start, map);
    switch (run.kind.kind) {
        case MapColumnKind::Kind::Chaos:
            if (shown.kind == OrbitSummary::Kind::Unsettled) {
                return {Says::Unsettled, 0, std::move(shown.values)};
            }
            return {Says::Lingers, shown.period, std::move(shown.values)};
        case MapColumnKind::Kind::DiesOut:
        case MapColumnKind::Kind::Settles:
            // Slow near r = 1 and r = 3: the steps shown may rest a few rows
            // away from where the long run settles.
            if (shown.period == 1 && std::fabs(static_cast<double>(shown.values[0]) -
                                               static_cast<double>(run.highest)) <= kOrbitRowHeight) {
                return {Says::Settles, 1, std::move(shown.values)};
            }
            return {Says::SettlesLater, 1, {run.highest}};
        case MapColumnKind::Kind::Cycle:
            if (shown.period == run.kind.period) {
                return {Says::Cycle, shown.period, std::move(shown.values)};
            }
            return {Says::CycleLater, run.kind.period, {run.lowest, run.highest}};
    }
    return {};
}
