// Times whole processes of the app, each from its start to its end:
// - the launch to the first drawn frame of the tab shell (`lanxi --headless
//   --first-frame` against the portal simulator, a returning reader's
//   launch: the splash over the shell);
// - a new reader's first launch to its first drawn frame, in a data folder
//   of its own made for each run (nothing kept from a launch before: the
//   first-run guide over the shell, the folders and the store made anew);
// - the same program drawing an empty window without launching
//   (`--empty-frame`): the same libraries, so the ratio of the two is what
//   the launch sequence itself costs;
// - the same program stopping at its start (`--help`, which only prints how
//   to call it): loading its libraries, reported apart.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/ProcessEnd.h"
#include "portal-sim/PortalSim.h"
#include "support/BenchMedians.h"
#include "support/TempHome.h"

extern char** environ;

namespace {

std::string lanxi;
portalsim::PortalSim* sim = nullptr;
std::string home;

// The CPU time of the programs run, user and system, in seconds.
double childCpuSeconds = 0;

// Runs the program to its end with its output dropped; false when it could
// not start or did not end with the status expected.
bool runProcess(std::vector<std::string> args, int expectedStatus = 0) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&quiet);
  if (!started) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  childCpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus;
}

// The programs' own CPU time per run: the wall time of a start also holds
// waits for the disk and for other programs on a busy machine.
class ChildCpu {
 public:
  explicit ChildCpu(benchmark::State& state) : state_(state), before_(childCpuSeconds) {}
  ~ChildCpu() {
    if (state_.iterations() == 0) return;
    state_.counters["program_cpu_ms"] =
        (childCpuSeconds - before_) * 1e3 / static_cast<double>(state_.iterations());
  }

 private:
  benchmark::State& state_;
  double before_;
};

bool launchToFirstFrame(const std::string& dataFolder = home) {
  return runProcess({lanxi, "--portal", sim->baseUrl(), "--home", dataFolder, "--headless", "--first-frame"});
}

void BM_LaunchToFirstShellFrame(benchmark::State& state) {
  ChildCpu cpu(state);
  for (auto _ : state) {
    if (!launchToFirstFrame()) return state.SkipWithError("lanxi did not draw its first frame");
  }
}
BENCHMARK(BM_LaunchToFirstShellFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstLaunchToFirstFrame(benchmark::State& state) {
  ChildCpu cpu(state);
  for (auto _ : state) {
    state.PauseTiming();
    std::string pattern = (std::filesystem::temp_directory_path() / "lanxi-first-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    state.ResumeTiming();
    const bool drawn = launchToFirstFrame(folder);
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
    if (!drawn) return state.SkipWithError("lanxi did not draw its first frame for a new reader");
  }
}
BENCHMARK(BM_FirstLaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartAndDrawEmptyWindow(benchmark::State& state) {
  ChildCpu cpu(state);
  for (auto _ : state) {
    if (!runProcess({lanxi, "--headless", "--empty-frame"}))
      return state.SkipWithError("lanxi did not draw an empty window");
  }
}
BENCHMARK(BM_StartAndDrawEmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartAndExit(benchmark::State& state) {
  ChildCpu cpu(state);
  for (auto _ : state) {
    if (!runProcess({lanxi, "--help"}, 2)) return state.SkipWithError("lanxi did not stop at its start");
  }
}
BENCHMARK(BM_StartAndExit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  lanxi = (std::filesystem::canonical("/proc/self/exe").parent_path() / "lanxi").string();
  portalsim::PortalSim portal;
  if (portal.start() <= 0) return 1;
  sim = &portal;
  TempHome dataRoot;
  home = dataRoot.path();
  // The first launch shows the first-run guide; every timed one is a later
  // launch, with the splash.
  if (!launchToFirstFrame()) {
    std::fprintf(stderr, "lanxi did not launch\n");
    return 1;
  }
  const auto medians = benchsupport::runBenchmarks(argc, argv);
  benchsupport::printRatio(medians, "launch (first shell frame / empty window, same libraries)",
                           "BM_LaunchToFirstShellFrame", "BM_StartAndDrawEmptyWindow", false);
  benchsupport::printRatio(medians, "a new reader's first launch / a returning reader's",
                           "BM_FirstLaunchToFirstFrame", "BM_LaunchToFirstShellFrame", false);
  benchsupport::printRatio(medians, "a new reader's first launch / empty window",
                           "BM_FirstLaunchToFirstFrame", "BM_StartAndDrawEmptyWindow", false);
  benchsupport::printRatio(medians, "launch beside a start that exits at once",
                           "BM_LaunchToFirstShellFrame", "BM_StartAndExit", false);
  foundation::endThreads();
  return 0;
}
