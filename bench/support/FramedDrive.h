#pragma once
#include <time.h>

#include <chrono>
#include <memory>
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
#include "shell/HXTabBarController.h"
#include "shell/IntroViewController.h"
#include "support/ReaderFixture.h"
#include "support/SimProcess.h"

namespace benchsupport {

// The longest turn of the main thread, by the clock, with its CPU time.
struct Longest {
  using Clock = std::chrono::steady_clock;
  using Ms = std::chrono::duration<double, std::milli>;

  double ms = 0;
  double cpuMs = 0;
  void keep(double turnMs, double turnCpuMs) {
    if (turnMs > ms) ms = turnMs, cpuMs = turnCpuMs;
  }
  void keep(const foundation::TurnTime& turn) { keep(Ms(turn.wall).count(), Ms(turn.cpu).count()); }
  template <class Work>
  void time(const Work& work) {
    const auto start = Clock::now();
    const double cpu = threadCpuMs();
    work();
    keep(Ms(Clock::now() - start).count(), threadCpuMs() - cpu);
  }
  static double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }
};

// The app driven against a simulator started apart (benchsupport's
// SimProcess), on the real clock, past its splash, with the frames a
// display draws: one whenever what shows changed, at most 60 a second, as
// the desktop window draws them. Steps are the driver's script lines.
class FramedDrive {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kFrame = std::chrono::microseconds(16667);

  explicit FramedDrive(const std::string& portal)
      : reader_(harness::kScreen375x667, harness::AppHarness::Clock::real) {
    useSimAt(portal);
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLaunchKey, AppDelegate::kFirstLaunchNo);
    startDriveApp(portal);
    // The splash goes once its time has passed.
    reader_.harness().runUntil(
        [] {
          auto intro = AppDelegate::shared()->introVC();
          return intro && !intro->view()->superview();
        },
        30);
  }
  ~FramedDrive() {
    step("fail reset");
    stopDriveApp();
  }
  FramedDrive(const FramedDrive&) = delete;
  FramedDrive& operator=(const FramedDrive&) = delete;

  void step(const std::string& line) {
    std::string error;
    runner_.step(line, error);
  }

  static std::shared_ptr<ui::NavigationController> tabStack() {
    return std::dynamic_pointer_cast<ui::NavigationController>(
        AppDelegate::shareInstanceTabBarController()->selectedViewController());
  }

  // Until the loop has had nothing to do for `quiet` and no picture is
  // under way (`most` at the longest), drawing the frames.
  void settle(Longest& longest, Clock::duration quiet = std::chrono::seconds(1),
              Clock::duration most = std::chrono::seconds(30)) {
    auto& loop = foundation::RunLoop::main();
    const auto start = Clock::now();
    auto lastTurn = start;
    while (Clock::now() - start < most) {
      const auto frameEnd = Clock::now() + kFrame;
      if (renderer_.screenChanged()) longest.time([&] { renderer_.renderScreen(); });
      for (auto now = Clock::now(); now < frameEnd; now = Clock::now())
        if (loop.runOnce(frameEnd - now)) lastTurn = Clock::now();
      if (Clock::now() - lastTurn > quiet && ui::ImageLoader::shared().loadsUnderWay() == 0) return;
    }
  }

  // Back to the tab's first screen, then the frames for `after`.
  void back(Longest& longest, Clock::duration after) {
    if (auto stack = tabStack()) longest.time([&] { stack->popToRootViewControllerAnimated(false); });
    runFor(after);
  }

  // The loop and the frames for the time.
  void runFor(Clock::duration time) {
    auto& loop = foundation::RunLoop::main();
    const auto until = Clock::now() + time;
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

}  // namespace benchsupport
