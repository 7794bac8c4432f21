#pragma once
#include <benchmark/benchmark.h>

#include "platform/foundation/ProcessEnd.h"

// The benchmark programs' main: Google Benchmark's own, then the app's
// threads end before the program does, as in the app.
#define LANXI_BENCHMARK_MAIN()                                        \
  int main(int argc, char** argv) {                                   \
    ::benchmark::Initialize(&argc, argv);                             \
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    ::benchmark::RunSpecifiedBenchmarks();                            \
    ::benchmark::Shutdown();                                          \
    foundation::endThreads();                                         \
    return 0;                                                         \
  }
