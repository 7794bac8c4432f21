#pragma once
#include <map>
#include <string>

namespace benchsupport {

// One benchmark's middle repetition, per iteration.
struct Median {
  double realSeconds = 0;
  double cpuSeconds = 0;
  int repetitions = 0;
};

// Runs the benchmarks the command line selects, five repetitions each
// unless it asks for another count (--benchmark_min_time and every other
// flag are left to the command line), prints the usual table and returns
// each benchmark's median by its function's name. A benchmark that failed
// or was skipped has no entry.
std::map<std::string, Median> runBenchmarks(int argc, char** argv);

// Prints "what: numerator / denominator = ratio" of wall time, and of CPU
// time when `cpu` (not for benchmarks whose work runs in other processes),
// from the two medians, or why there is none; the wall-time ratio, or 0
// when there is none.
double printRatio(const std::map<std::string, Median>& medians, const std::string& what,
                  const std::string& numerator, const std::string& denominator, bool cpu = true);

}  // namespace benchsupport
