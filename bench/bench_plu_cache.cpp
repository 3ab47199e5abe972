// The PLU data cache of 20000 rows (SDK_GetDataCacheW): rows per second.
//
//   bench_plu_cache                 Google Benchmark run
//   bench_plu_cache --once ROWS     one cache build of ROWS rows and nothing else, for
//                                   valgrind --tool=callgrind (see bench/run_plu_bench.sh)
#include "plu_bench_data.h"

#include <scalink/scalink.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct TCacheFiles : scalink::bench::TPLUCacheFiles {
    explicit TCacheFiles(int rows) : TPLUCacheFiles(rows, "cache") {}
    int Build() const { return SDK_GetDataCacheW(In.u16string().c_str(), Out.u16string().c_str(), SDK_DT_PLU); }
};

void BM_PLUDataCache(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    TCacheFiles files(rows);
    for (auto _ : state) {
        if (files.Build() != 1) state.SkipWithError("SDK_GetDataCacheW failed");
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PLUDataCache)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        TCacheFiles files(std::atoi(argv[2]));
        return files.Build() == 1 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
