#include "app/rate_account.h"

#include <cmath>

RateAccount AccountOf(MapKind map, float rate, int start) {
    RateAccount account;
    account.map = map;
    account.rate = rate;
    account.start = start;
    const float x0 = StartValue(start);
    account.run = LongRunAt(rate, map, x0);
    account.orbit = TellOrbit(rate, x0, map, account.run);
    account.lyapunov = SummariseLyapunov(account.run.lambda);
    if (account.lyapunov.kind == LyapunovSummary::Kind::Edge) {
        account.landmark = NearestLandmark(static_cast<double>(rate), map);
    }
    account.twin = SummariseTwin(rate, start, map);
    account.distance = MeasureDistance(rate, start, map, account.run.lambda, account.run.kind.period);
    account.histogram = SummariseHistogram(rate, x0, map, account.run);
    return account;
}
