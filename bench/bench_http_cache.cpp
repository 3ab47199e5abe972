// The PLU HTTP cache of 20000 rows (SDK_GetHttpCacheW) side by side with the PLU data cache of the
// same file (SDK_GetDataCacheW): rows per second of CPU time.
//
//   bench_http_cache                   Google Benchmark run
//   bench_http_cache --once ROWS KIND  one build of ROWS rows and nothing else, KIND http or data,
//                                      for valgrind --tool=callgrind (see bench/run_http_cache_bench.sh)
#include "plu_bench_data.h"

#include <scalink/scalink.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct TCacheFiles : scalink::bench::TPLUCacheFiles {
    explicit TCacheFiles(int rows) : TPLUCacheFiles(rows, "httpcache") {}
    int Build(bool http) const
    {
        const std::u16string in = In.u16string();
        const std::u16string out = Out.u16string();
        return http ? SDK_GetHttpCacheW(in.c_str(), out.c_str(), SDK_DT_PLU)
                    : SDK_GetDataCacheW(in.c_str(), out.c_str(), SDK_DT_PLU);
    }
};

void RunCache(benchmark::State& state, bool http)
{
    const int rows = static_cast<int>(state.range(0));
    TCacheFiles files(rows);
    for (auto _ : state) {
        if (files.Build(http) != 1) state.SkipWithError("the cache was not built");
    }
    state.counters["rows_per_s"] = benchmark::Counter(
        static_cast<double>(rows) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PLUHttpCache(benchmark::State& state)
{
    RunCache(state, true);
}
void BM_PLUDataCache(benchmark::State& state)
{
    RunCache(state, false);
}
BENCHMARK(BM_PLUHttpCache)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PLUDataCache)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        TCacheFiles files(std::atoi(argv[2]));
        return files.Build(std::strcmp(argv[3], "http") == 0) == 1 ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
