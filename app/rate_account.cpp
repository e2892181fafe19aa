#include "app/rate_account.h"

RateAccount AccountOf(const Map& map, Rate rate, int startThousandths) {
    RateAccount account{map, rate, startThousandths, {}, {}, {}, {}, {}, {}, {}};
    WithPrecision(rate, [&map, startThousandths, &account](auto r) {
        using F = decltype(r);
        const F x0 = StartOf<F>(map.Ranges(), startThousandths);
        account.run = LongRunAt(map, r, x0);
        account.orbit = TellOrbit(r, x0, map, account.run);
        account.lyapunov = SummariseLyapunov(account.run.lambda);
        if (account.run.landedAt > 0) {
            account.lyapunov.kind = LyapunovSummary::Kind::Repels;
            account.lyapunov.twinSteps = 0;
        }
        if (account.lyapunov.kind == LyapunovSummary::Kind::Edge) {
            account.landmark = NearestLandmark(map, static_cast<double>(r));
        }
        account.twin = SummariseTwin(map, r, startThousandths);
        account.distance =
            MeasureDistance(r, startThousandths, map, account.run.lambda, account.run.kind.period);
        account.histogram = SummariseHistogram(r, x0, map, account.run);
    });
    return account;
}
