// Times a whole process from its start to the first drawn frame of the tab
// shell (`lanxi --headless --first-frame` against the portal simulator),
// beside a process of the same libraries that only starts and draws an
// empty window (this program run with --empty-window). The ratio of the two
// is the figure to watch: what the launch sequence adds to a bare start.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "portal-sim/PortalSim.h"
#include "support/TempHome.h"

extern char** environ;

namespace {

std::string self;

std::string beside(const std::string& program) {
  return (std::filesystem::path(self).parent_path() / program).string();
}

// Runs the program to its end; false when it could not start or failed.
bool runProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LaunchToFirstShellFrame(benchmark::State& state) {
  portalsim::PortalSim sim;
  if (sim.start() < 0) return state.SkipWithError("the portal simulator did not start");
  TempHome home;
  // A later launch: the splash, not the first-run guide.
  for (auto _ : state) {
    if (!runProcess({beside("lanxi"), "--portal", sim.baseUrl(), "--home", home.path(), "--headless",
                     "--first-frame"}))
      return state.SkipWithError("lanxi did not draw its first frame");
  }
}
BENCHMARK(BM_LaunchToFirstShellFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartAndDrawEmptyWindow(benchmark::State& state) {
  for (auto _ : state) {
    if (!runProcess({self, "--empty-window"})) return state.SkipWithError("the empty process failed");
  }
}
BENCHMARK(BM_StartAndDrawEmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

int drawEmptyWindow() {
  foundation::RunLoop::main().bindToCurrentThread();
  ui::Screen::main().configure(375, 667);
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  window->makeKeyAndVisible();
  return ui::captureScreen().isNull() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  self = std::filesystem::canonical("/proc/self/exe").string();
  if (argc > 1 && std::strcmp(argv[1], "--empty-window") == 0) return drawEmptyWindow();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
