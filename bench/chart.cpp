#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/chart.h"

namespace {

// One cast as the window makes it: birth place and residence differ, no time correction;
// a new moment every call.
static void BM_ComputeChart(benchmark::State& state) {
    auto out = std::filesystem::temp_directory_path() / "zori_bench_chart";
    std::filesystem::create_directories(out);
    zori::Ephemeris eph(ZORI_TEST_DATA_DIR, out.string());
    zori::ChartContext ctx;
    zori::UseEphemeris(ctx, eph);
    zori::LoadChartCatalogues(ctx, ZORI_TEST_DATA_DIR);
    ctx.houseSystem = zori::kPlacidus;
    zori::DataRecord rec;
    rec.birthDate = "1506+1975";
    rec.birthTime = "123000";
    rec.birthZone = "+0300";
    rec.birthPlace = "Moscow";
    rec.residence = "Novosibirsk";
    rec.event.index = 'N';
    const zori::GeoPlace birth{37.6156L, 55.7522L}, residence{82.9346L, 55.0415L};
    int day = 1;
    for (auto _ : state) {
        rec.birthDate[0] = static_cast<char>('0' + day / 10);
        rec.birthDate[1] = static_cast<char>('0' + day % 10);
        day = day % 28 + 1;
        zori::ChartPositions c = zori::ComputeChart(ctx, birth, residence, birth, rec);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ComputeChart)->Unit(benchmark::kMicrosecond);

}  // namespace
