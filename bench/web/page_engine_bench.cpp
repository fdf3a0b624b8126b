// The offline page's engine function dn_bench compiled natively: 16-channel setups per second, to
// set beside the same function in the page (bench/web/page_bench.py).
#include <benchmark/benchmark.h>

extern "C" double dn_bench(int count);

namespace {

void PageEngineSetups(benchmark::State& state) {
    constexpr int kSetups = 10000;
    for (auto _ : state) benchmark::DoNotOptimize(dn_bench(kSetups));
    state.SetItemsProcessed(state.iterations() * kSetups);
}
BENCHMARK(PageEngineSetups);

}  // namespace

BENCHMARK_MAIN();
