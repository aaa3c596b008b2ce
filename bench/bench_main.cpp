// The main of korvane-bench; the game's benchmark files only register benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
