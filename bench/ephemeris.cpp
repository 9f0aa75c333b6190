#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/lb22.h"

namespace {

std::string OutDir() {
    auto d = std::filesystem::temp_directory_path() / "zori_bench_ephemeris";
    std::filesystem::create_directories(d);
    return d.string();
}

// One EvalEphemeris call, "lb.dat" written, a new moment every call (as a forecast casting
// chart after chart): nothing from the previous call can be reused.
static void BM_EvalEphemeris(benchmark::State& state) {
    zori::Ephemeris eph(ZORI_TEST_DATA_DIR, OutDir());
    zori::PositionTable table{};
    zori::Ext jd = 2451545.0L;
    for (auto _ : state) {
        zori::EvalEphemeris(eph, table, jd);
        benchmark::DoNotOptimize(table);
        jd += 13.37L;
        if (jd > 2488070.0L) jd = 2415020.0L;
    }
}
BENCHMARK(BM_EvalEphemeris)->Unit(benchmark::kMicrosecond);

// One chart: the moment and 0.1 day later (speeds).
static void BM_ChartPair(benchmark::State& state) {
    zori::Ephemeris eph(ZORI_TEST_DATA_DIR, OutDir());
    zori::PositionTable a{}, b{};
    zori::Ext jd = 2451545.0L;
    for (auto _ : state) {
        zori::EvalEphemeris(eph, a, jd);
        zori::EvalEphemeris(eph, b, jd + 0.1L);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        jd += 13.37L;
        if (jd > 2488070.0L) jd = 2415020.0L;
    }
}
BENCHMARK(BM_ChartPair)->Unit(benchmark::kMicrosecond);

// The reference: every file read record by record, extended precision throughout.
static void BM_EvalEphemerisPlain(benchmark::State& state) {
    zori::Ephemeris eph(ZORI_TEST_DATA_DIR, OutDir());
    eph.SetPlainEvaluation(true);
    zori::PositionTable table{};
    zori::Ext jd = 2451545.0L;
    for (auto _ : state) {
        zori::EvalEphemeris(eph, table, jd);
        benchmark::DoNotOptimize(table);
        jd += 13.37L;
    }
}
BENCHMARK(BM_EvalEphemerisPlain)->Unit(benchmark::kMicrosecond);

}  // namespace
