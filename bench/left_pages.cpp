// Articles opened and left one after another, as a reader swipes through
// them without waiting for each, with the simulator's own article and with
// each kind of costly markup: the most memory the app and its pages'
// processes held together, the CPU time they spent on the pages (the app's
// own and its pages' processes', those ended included), and the CPU time
// they spent in the seconds of rest after the last page was left (goal:
// none, as nothing of a page left runs on), with the main loop's longest
// turn throughout. Each page is left half a second after it was opened,
// while a costly one still works. "<kind>_MB", "<kind>_cpu_s",
// "<kind>_rest_cpu_ms", "<kind>_start_MB" and "<kind>_rest_MB" (what they
// held before and hold at rest), "<kind>_pages_rest_MB" (the pages'
// processes' part of it) and "<kind>_turn_ms" for each kind, "ordinary" for
// the simulator's own article. Each kind is best run in a process of its
// own (--benchmark_filter), so that none starts with what another left.
// Run it on busy cores (taskset and busy loops, as the README says) for
// the turns on a loaded machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "support/FramedDrive.h"
#include "support/PeakMemory.h"
#include "support/SimProcess.h"

namespace {

using benchsupport::FramedDrive;
using benchsupport::runLoopFor;

constexpr int kPages = 5;
constexpr auto kOpenFor = std::chrono::milliseconds(500);
constexpr auto kRest = std::chrono::seconds(6);

std::string portal;

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// The CPU time of this process (less its sampling of memory), of its page
// processes that ended, and of those that still run.
double familyCpuSeconds() {
  rusage self{}, ended{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &ended);
  double cpu = seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(ended.ru_utime) + seconds(ended.ru_stime) -
               benchsupport::samplingCpuSeconds();
  static const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  for (const std::string& page : benchsupport::pageProcesses()) {
    std::ifstream statFile("/proc/" + page + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14 || i == 15) cpu += std::stod(field) / ticks;
    }
  }
  return cpu;
}

void BM_ArticlesLeftInARow(benchmark::State& state, const std::string& kind) {
  FramedDrive drive(portal);
  // The faces and the first process, once, before any is measured.
  drive.step("open article 610101");
  runLoopFor(std::chrono::seconds(2));
  FramedDrive::backToTab();
  runLoopFor(std::chrono::seconds(1));
  for (auto _ : state) {
    {
      drive.step("fail reset");
      if (kind != "ordinary") drive.step("fail /api/news/Getnews " + kind);
      auto& loop = foundation::RunLoop::main();
      loop.takeLongestTurn();
      benchsupport::resetPeak();
      state.counters[kind + "_start_MB"] = benchsupport::currentMegabytes();
      const double cpuBefore = familyCpuSeconds();
      for (int page = 0; page < kPages; ++page) {
        drive.step("open article 610101");
        runLoopFor(kOpenFor);
        FramedDrive::backToTab();
      }
      runLoopFor(std::chrono::milliseconds(200));
      const double cpuAfter = familyCpuSeconds();
      runLoopFor(kRest);
      const double rested = familyCpuSeconds();
      state.counters[kind + "_MB"] = benchsupport::peakMegabytes();
      state.counters[kind + "_cpu_s"] = cpuAfter - cpuBefore;
      state.counters[kind + "_rest_cpu_ms"] = (rested - cpuAfter) * 1e3;
      state.counters[kind + "_rest_MB"] = benchsupport::currentMegabytes();
      state.counters[kind + "_pages_rest_MB"] = benchsupport::pagesMegabytes();
      state.counters[kind + "_turn_ms"] = std::chrono::duration<double, std::milli>(loop.takeLongestTurn().wall).count();
    }
  }
  drive.step("fail reset");
}
#define LEFT_PAGES(kind)                                   \
  BENCHMARK_CAPTURE(BM_ArticlesLeftInARow, kind, #kind) \
      ->Iterations(1)                                    \
      ->Repetitions(1)                                   \
      ->Unit(benchmark::kSecond)                         \
      ->UseRealTime()

LEFT_PAGES(ordinary);
LEFT_PAGES(romanhtml);
LEFT_PAGES(ruleshtml);
LEFT_PAGES(floathtml);
LEFT_PAGES(deephtml);
LEFT_PAGES(megatext);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal); }
