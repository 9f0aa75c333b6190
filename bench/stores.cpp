// The chart database and the town file at their largest: 100 000 charts stored one by one
// (every store opens and closes its files, as the window does) and read back, and the town
// search over the shipped town file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/cp1251.h"
#include "stores/ChartDatabase.h"
#include "stores/TownFile.h"

namespace {

using namespace zori;

std::string FreshFolder(const char* name) {
    auto d = std::filesystem::temp_directory_path() / (std::string("zori_bench_") + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

DataRecord Chart(int i) {
    DataRecord d = DefaultChart("CHART " + std::to_string(i), Utf8ToCp1251("МОСКВА"), {"0612+2026", "120000"}, false);
    d.birthTime = std::to_string(100000 + i % 900000).substr(0, 6);
    return d;
}

// Stores n charts, then reads every one back through its name entry and checks it.
void BM_StoreAndReload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string dir = FreshFolder("store");
    long intact = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        DatabaseState st;
        OpenDatabase(dir, kOrdinaryPrefix, st, "X", {"0612+2026", "120000"});
        st.current = Chart(1);
        OverwriteChart(dir, st, "info 1");
        for (int i = 2; i <= n; ++i) {
            st.current = Chart(i);
            AppendChart(dir, st, "info " + std::to_string(i));
        }
        intact = 0;
        for (int i = 1; i <= n; ++i) {
            std::string info;
            DataRecord d = ReadChart(dir, kOrdinaryPrefix, ReadEntry(dir, kOrdinaryPrefix, i), &info);
            if (EncodeDataRecord(d) == EncodeDataRecord(Chart(i)) && info == "info " + std::to_string(i)) ++intact;
        }
        if (intact != n) state.SkipWithError("a chart did not read back intact");
    }
    state.counters["charts"] = n;
    state.counters["intact"] = static_cast<double>(intact);
    state.counters["per_chart_us"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreAndReload)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The sorted list of a database of 100 000 charts ("Данные").
void BM_ListOf100000(benchmark::State& state) {
    std::string dir = FreshFolder("list");
    std::vector<Bytes> names;
    for (int i = 0; i < 100000; ++i) names.push_back(EncodeNameEntry({"CHART " + std::to_string(i), 1 + i / 1000, 1 + i % 1000}));
    RecordFile(NamesPath(dir, kOrdinaryPrefix), kNameEntrySize).create(names);
    DatabaseState st;
    for (auto _ : state) benchmark::DoNotOptimize(ListofNames(dir, kOrdinaryPrefix, st));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ListOf100000)->Unit(benchmark::kMillisecond);

// A town search over the shipped file, found early and not found at all (the whole file).
void BM_FindTown(benchmark::State& state) {
    std::string name = Utf8ToCp1251(state.range(0) ? "МОСКВА" : "НЕТ ТАКОГО ГОРОДА");
    for (auto _ : state) benchmark::DoNotOptimize(FindTown(ZORI_TEST_DATA_DIR, name));
}
BENCHMARK(BM_FindTown)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
