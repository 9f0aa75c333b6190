#include <benchmark/benchmark.h>

#include <vector>

#include "aspects/FindAspect.h"
#include "aspects/settings.h"

// FindAspect over every pair of one chart: the wheel asks it for each pair at every paint and
// the aspect calendars for every pair of every step, thousands of times per calendar.
namespace {

struct Chart {
    zori::Settings s;
    std::vector<zori::AspectBody> bodies;  // objects 0..20 and cusps 21..32
    Chart() {
        zori::LoadAllSettings(ZORI_TEST_DATA_DIR, s, nullptr, ',');
        // A spread of longitudes and speeds (degrees per 0.1 day), some retrograde.
        unsigned x = 12345;
        for (int n = 0; n <= 32; ++n) {
            x = x * 1103515245u + 12345u;
            zori::Ext lon = (x >> 8) % 36000 / 100.0L;
            zori::Ext speed = n == 8 ? 1.3L : n > 20 ? 0.0L : ((x >> 4) % 200 - 60) / 1000.0L;
            bodies.push_back({n, lon, speed});
        }
    }
};

void Run(benchmark::State& state, bool allAspects) {
    Chart c;
    zori::AspectTable rec = c.s.tables.aspects;
    if (allAspects)
        for (auto& u : rec.inUse) u = 1;
    std::size_t found = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < c.bodies.size(); ++i)
            for (std::size_t j = i + 1; j < c.bodies.size(); ++j) {
                auto r = zori::FindAspect(c.bodies[i], c.bodies[j], rec, c.s.tables, c.s.conf);
                found += r.aspect >= 0;
                benchmark::DoNotOptimize(r);
            }
    }
    benchmark::DoNotOptimize(found);
    const auto pairs = c.bodies.size() * (c.bodies.size() - 1) / 2;
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["pair_rate"] = benchmark::Counter(static_cast<double>(state.iterations() * pairs),
                                                     benchmark::Counter::kIsRate);
}

void BM_FindAspectAllPairsMainAspects(benchmark::State& state) { Run(state, false); }
void BM_FindAspectAllPairsAll65Aspects(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_FindAspectAllPairsMainAspects);
BENCHMARK(BM_FindAspectAllPairsAll65Aspects);
