// A special topic of 2,000 entries (the simulator's longsections: 8
// columns of 250, of which the app keeps 200 each, every picture a 480 ×
// 360 JPEG at an address of its own) opened by the driver as a reader opens
// it, beside the sample topic of ten entries ("sample"), the simulator in a
// process of its own so that the memory is the app's alone. From the step
// that opens it until it has settled (no picture under way, the loop idle
// for a second; 30 s at most) a frame is drawn whenever what shows changed,
// at most 60 a second, as the desktop window draws them; then the reader
// goes back to the news tab and the loop runs on for three seconds.
// Counters for each kind: "<kind>_MB", the most memory the process held
// from the opening until it settled (goal: within 100 MB of the sample's);
// "<kind>_left_MB", what it holds three seconds after going back, beside
// "<kind>_start_MB" before the opening (goal: within 50 MB of it);
// "<kind>_turn_ms", the longest turn of the main thread meanwhile (the step,
// each frame and each turn of the loop count as one; goal: under 100 ms),
// and "<kind>_turn_cpu_ms" its CPU time; "<kind>_cells", the rows the topic
// had made once it settled. The image loader's caches are emptied before
// each opening, so every picture is fetched as on a first visit. Each kind
// is best run in a process of its own (--benchmark_filter), so that none
// starts with what the other left.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "lanxi-drive/DriveApp.h"
#include "lanxi-drive/ScriptRunner.h"
#include "news/FeaturesViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/FrameRenderer.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "shell/HXTabBarController.h"
#include "shell/IntroViewController.h"
#include "support/PeakMemory.h"
#include "support/ReaderFixture.h"
#include "support/SimProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr auto kQuiet = std::chrono::seconds(1);
constexpr auto kMostSettling = std::chrono::seconds(30);
constexpr auto kAfterLeaving = std::chrono::seconds(3);

std::string portal;

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest turn of the main thread, by the clock, with its CPU time.
struct Longest {
  double ms = 0;
  double cpuMs = 0;
  void keep(double turnMs, double turnCpuMs) {
    if (turnMs > ms) ms = turnMs, cpuMs = turnCpuMs;
  }
  template <class Work>
  void time(const Work& work) {
    const auto start = Clock::now();
    const double cpu = threadCpuMs();
    work();
    keep(Ms(Clock::now() - start).count(), threadCpuMs() - cpu);
  }
};

std::shared_ptr<ui::NavigationController> newsStack() {
  return std::dynamic_pointer_cast<ui::NavigationController>(
      AppDelegate::shareInstanceTabBarController()->selectedViewController());
}

class Drive {
 public:
  Drive() : reader_(harness::kScreen375x667, harness::AppHarness::Clock::real) {
    benchsupport::useSimAt(portal);
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLaunchKey, AppDelegate::kFirstLaunchNo);
    startDriveApp(portal);
    // The splash goes once its time has passed.
    reader_.harness().runUntil(
        [] {
          auto intro = AppDelegate::shared()->introVC();
          return intro && !intro->view()->superview();
        },
        30);
    step("open news");
  }
  ~Drive() {
    step("fail reset");
    stopDriveApp();
  }

  void step(const std::string& line) {
    std::string error;
    runner_.step(line, error);
  }

  // Until the loop has had nothing to do for a while and no picture is
  // under way, drawing the frames a display would.
  void settle(Longest& longest) {
    auto& loop = foundation::RunLoop::main();
    const auto start = Clock::now();
    auto lastTurn = start;
    while (Clock::now() - start < kMostSettling) {
      const auto frameEnd = Clock::now() + kFrame;
      if (renderer_.screenChanged()) longest.time([&] { renderer_.renderScreen(); });
      for (auto now = Clock::now(); now < frameEnd; now = Clock::now())
        if (loop.runOnce(frameEnd - now)) lastTurn = Clock::now();
      if (Clock::now() - lastTurn > kQuiet && ui::ImageLoader::shared().loadsUnderWay() == 0) return;
    }
  }

  void back(Longest& longest) {
    if (auto stack = newsStack()) longest.time([&] { stack->popToRootViewControllerAnimated(false); });
    auto& loop = foundation::RunLoop::main();
    const auto until = Clock::now() + kAfterLeaving;
    while (Clock::now() < until) {
      if (renderer_.screenChanged()) renderer_.renderScreen();
      loop.runOnce(kFrame);
    }
  }

 private:
  harness::Reader reader_;
  ui::FrameRenderer renderer_;
  std::ostringstream report_, out_;
  ScriptRunner runner_{report_, out_, driveAppStep};
};

void BM_TopicOpened(benchmark::State& state, const std::string& kind) {
  Drive drive;
  Longest unused;
  // The faces and the sample pictures, once, before any is measured.
  drive.step("open topic 301");
  drive.settle(unused);
  drive.back(unused);
  auto& loop = foundation::RunLoop::main();
  for (auto _ : state) {
    drive.step("fail reset");
    if (kind != "sample") drive.step("fail /api/news/GetSubject " + kind);
    ui::ImageLoader::shared().clearMemory();
    ui::ImageLoader::shared().clearDisk();
    state.counters[kind + "_start_MB"] = benchsupport::currentMegabytes();
    loop.takeLongestTurn();
    benchsupport::resetPeak();
    Longest longest;
    longest.time([&] { drive.step("open topic 301"); });
    drive.settle(longest);
    const foundation::TurnTime turn = loop.takeLongestTurn();
    longest.keep(Ms(turn.wall).count(), Ms(turn.cpu).count());
    state.counters[kind + "_MB"] = benchsupport::peakMegabytes();
    auto topic = std::dynamic_pointer_cast<FeaturesViewController>(newsStack()->topViewController());
    state.counters[kind + "_cells"] =
        topic && topic->tableView() ? static_cast<double>(topic->tableView()->visibleCells().size()) : 0;
    topic.reset();
    drive.back(longest);
    state.counters[kind + "_left_MB"] = benchsupport::currentMegabytes();
    state.counters[kind + "_turn_ms"] = longest.ms;
    state.counters[kind + "_turn_cpu_ms"] = longest.cpuMs;
  }
}

#define TOPIC(kind)                                    \
  BENCHMARK_CAPTURE(BM_TopicOpened, kind, #kind)       \
      ->Iterations(1)                                  \
      ->Repetitions(1)                                 \
      ->Unit(benchmark::kSecond)                       \
      ->UseRealTime()

TOPIC(sample);
TOPIC(longsections);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal); }
