// The photo gallery opened as a reader opens it and swiped through 60
// times, then left, with the simulator's sample gallery (five photos of
// 320 × 240) and with a gallery of 100 photos of 1600 × 1200, each at an
// address of its own (the simulator's "biggallery"), served by a simulator
// in a process of its own, so that the memory is the app's alone. Frames
// are drawn whenever what shows changed, as the desktop window draws them.
// Counters per gallery: "<kind>_start_MB", what the process held before the
// gallery opened (picture caches emptied); "<kind>_MB", the most it held
// from then until it had been left and had rested; "<kind>_left_MB", what
// it held three seconds after the reader went back, and
// "<kind>_left_cache_MB" the part of that the picture loader's memory cache
// keeps for the whole app (within its limit); "<kind>_turn_ms",
// the longest main-loop turn or frame throughout. Each kind is best run in
// a process of its own (--benchmark_filter), so that none starts with what
// another left.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "lanxi-drive/DriveApp.h"
#include "lanxi-drive/ScriptRunner.h"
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

constexpr int kSwipes = 60;
// A swipe's page settles in 0.3 s; the rest of the time its pictures come in.
constexpr auto kAfterSwipe = std::chrono::milliseconds(500);
constexpr auto kAfterOpening = std::chrono::seconds(2);
constexpr auto kRestAfterLeaving = std::chrono::seconds(3);
constexpr auto kFrame = std::chrono::microseconds(16667);

std::string portal;

class Drive {
 public:
  Drive() : reader_(harness::kScreen375x667, harness::AppHarness::Clock::real) {
    benchsupport::useSimAt(portal);
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLaunchKey, AppDelegate::kFirstLaunchNo);
    startDriveApp(portal);
    reader_.harness().runUntil(
        [] {
          auto intro = AppDelegate::shared()->introVC();
          return intro && !intro->view()->superview();
        },
        30);
  }
  ~Drive() { stopDriveApp(); }

  // A step that turns the loop itself (a swipe) is not one turn: its
  // turns are the loop's own.
  void step(const std::string& line, bool oneTurn = false) {
    std::string error;
    const auto start = Clock::now();
    if (!runner_.step(line, error)) std::fprintf(stderr, "%s: %s\n", line.c_str(), error.c_str());
    if (oneTurn) longest_ = std::max(longest_, Ms(Clock::now() - start).count());
  }

  // The main loop turned and frames drawn for the time, as the window does.
  void runFor(Clock::duration time) {
    auto& loop = foundation::RunLoop::main();
    for (const auto until = Clock::now() + time; Clock::now() < until;) {
      const auto frameEnd = Clock::now() + kFrame;
      if (renderer_.screenChanged()) {
        const auto start = Clock::now();
        renderer_.renderScreen();
        longest_ = std::max(longest_, Ms(Clock::now() - start).count());
      }
      for (auto now = Clock::now(); now < frameEnd; now = Clock::now()) loop.runOnce(frameEnd - now);
    }
  }

  void backToTheTab() {
    auto shell = AppDelegate::shareInstanceTabBarController();
    if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shell->selectedViewController())) {
      stack->popToRootViewControllerAnimated(false);
    }
  }

  // The longest turn or frame since the last time asked.
  double takeLongest() {
    const double turn = Ms(foundation::RunLoop::main().takeLongestTurn().wall).count();
    const double longest = std::max(longest_, turn);
    longest_ = 0;
    return longest;
  }

 private:
  harness::Reader reader_;
  ui::FrameRenderer renderer_;
  std::ostringstream report_, out_;
  ScriptRunner runner_{report_, out_, driveAppStep};
  double longest_ = 0;
};

void BM_GallerySwiped(benchmark::State& state, const std::string& kind) {
  Drive drive;
  // The faces, the screen's pictures and the first frames, once, before
  // anything is measured.
  drive.step("open gallery 610104");
  drive.runFor(kAfterOpening);
  drive.backToTheTab();
  drive.runFor(std::chrono::seconds(1));
  for (auto _ : state) {
    drive.step("fail reset");
    if (!kind.empty()) drive.step("fail /api/news/Getnews " + kind);
    ui::ImageLoader::shared().clearMemory();
    ui::ImageLoader::shared().clearDisk();
    drive.runFor(std::chrono::milliseconds(500));
    const std::string name = kind.empty() ? "sample" : kind;
    state.counters[name + "_start_MB"] = benchsupport::currentMegabytes();
    benchsupport::resetPeak();
    drive.takeLongest();
    drive.step("open gallery 610104", true);
    drive.runFor(kAfterOpening);
    for (int swipe = 0; swipe < kSwipes; ++swipe) {
      drive.step("pan 300 300 60 300 8");
      drive.runFor(kAfterSwipe);
    }
    drive.backToTheTab();
    drive.runFor(kRestAfterLeaving);
    state.counters[name + "_MB"] = benchsupport::peakMegabytes();
    state.counters[name + "_left_MB"] = benchsupport::currentMegabytes();
    state.counters[name + "_left_cache_MB"] = static_cast<double>(ui::ImageLoader::shared().memoryBytes()) / (1 << 20);
    state.counters[name + "_turn_ms"] = drive.takeLongest();
  }
  drive.step("fail reset");
}

#define GALLERY_SWIPED(name, kind)                      \
  BENCHMARK_CAPTURE(BM_GallerySwiped, name, kind)       \
      ->Iterations(1)                                   \
      ->Repetitions(1)                                  \
      ->Unit(benchmark::kSecond)                        \
      ->UseRealTime()

GALLERY_SWIPED(sample, std::string());
GALLERY_SWIPED(biggallery, std::string("biggallery"));

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal); }
