/*
 * Runs the selected benchmarks through a console reporter that also keeps each repetition's
 * per-iteration wall and CPU time by function name, then reduces them to the medians printRatio
 * compares. The reporter has to outlive RunSpecifiedBenchmarks, since the medians are read from it
 * afterwards.
 */
#include "support/BenchMedians.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace benchsupport {
namespace {

constexpr const char* kRepetitionsFlag = "--benchmark_repetitions";

// Shows the table as the console reporter does and keeps every repetition's
// time per iteration; the aggregates it prints are Google Benchmark's own.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Only plain iteration runs are kept: aggregate rows and errored or empty runs are dropped,
      // so a failed benchmark gets no entry.
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
      const double iterations = static_cast<double>(run.iterations);
      // Repetitions of one benchmark pile into one entry; accumulated seconds over iterations give
      // seconds per iteration, e.g. 2 s over 1000 iterations is 2 ms.
      auto& kept = times_[run.run_name.function_name];
      kept.real.push_back(run.real_accumulated_time / iterations);
      kept.cpu.push_back(run.cpu_accumulated_time / iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  std::map<std::string, Median> medians() const {
    std::map<std::string, Median> out;
    for (const auto& [name, times] : times_) {
      out[name] = {middle(times.real), middle(times.cpu), static_cast<int>(times.real.size())};
    }
    return out;
  }

 private:
  struct Times {
    std::vector<double> real;
    std::vector<double> cpu;
  };
  // The mean of the two middle values of an even count.
  static double middle(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Four times 1, 2, 4, 9 give (2 + 4) / 2 = 3; three give the second. Entries exist only after
    // a push, so the vector is never empty here.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }
  std::map<std::string, Times> times_;
};

}  // namespace

std::map<std::string, Median> runBenchmarks(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  // Any argument starting with the flag, such as --benchmark_repetitions=10, counts as given, so
  // "=5" is added only when none does.
  const bool countGiven = std::any_of(args.begin(), args.end(), [](const char* arg) {
    return std::strncmp(arg, kRepetitionsFlag, std::strlen(kRepetitionsFlag)) == 0;
  });
  // The string must outlive Initialize, which reads it through args; the trailing null ends args
  // like a real argv, but count leaves it out.
  std::string fiveRepetitions = std::string(kRepetitionsFlag) + "=5";
  if (!countGiven) args.push_back(fiveRepetitions.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.medians();
}

double printRatio(const std::map<std::string, Median>& medians, const std::string& what,
                  const std::string& numerator, const std::string& denominator, bool cpu) {
  const auto top = medians.find(numerator);
  const auto bottom = medians.find(denominator);
  // A missing benchmark or a non-positive wall median prints why and returns 0 instead of
  // dividing.
  if (top == medians.end() || bottom == medians.end() || bottom->second.realSeconds <= 0) {
    std::printf("%s: no ratio (%s or %s did not run)\n", what.c_str(), numerator.c_str(),
                denominator.c_str());
    return 0;
  }
  const Median& a = top->second;
  const Median& b = bottom->second;
  const double ratio = a.realSeconds / b.realSeconds;
  std::printf("%s: %s %.4g ms / %s %.4g ms = %.2f", what.c_str(), numerator.c_str(),
              a.realSeconds * 1e3, denominator.c_str(), b.realSeconds * 1e3, ratio);
  if (cpu) {
    std::printf("; CPU %.4g ms / %.4g ms = %.2f", a.cpuSeconds * 1e3, b.cpuSeconds * 1e3,
                b.cpuSeconds > 0 ? a.cpuSeconds / b.cpuSeconds : 0.0);
  }
  std::printf(" (medians of %d and %d repetitions)\n", a.repetitions, b.repetitions);
  return ratio;
}

}  // namespace benchsupport
