#include <benchmark/benchmark.h>

#include "engine/counting.h"

// Date texts to JD and back: the forecasts convert thousands of moments.
static void BM_JulianDayRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        zori::Ext jd = 0;
        int wd = zori::JulianDayFromText("1507+1985", "+0300", "133000", jd);
        auto d = zori::CalendarFromJD(jd, 3);
        benchmark::DoNotOptimize(wd);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_JulianDayRoundTrip);
