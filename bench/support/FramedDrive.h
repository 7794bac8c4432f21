#pragma once
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "platform/ui/View.h"
#include "shell/HXTabBarController.h"
#include "shell/IntroViewController.h"
#include "support/ReaderFixture.h"
#include "support/SimProcess.h"

namespace benchsupport {

// The longest turn of the main thread, by the clock, with its CPU time,
// and the most CPU time any one turn took: on a machine that keeps the
// thread waiting the two need not be the same turn.
struct Longest {
  using Clock = std::chrono::steady_clock;
  using Ms = std::chrono::duration<double, std::milli>;

  double ms = 0;
  double cpuMs = 0;
  double mostCpuMs = 0;
  void keep(double turnMs, double turnCpuMs) {
    if (turnMs > ms) ms = turnMs, cpuMs = turnCpuMs;
    mostCpuMs = std::max(mostCpuMs, turnCpuMs);
  }
  void keep(const foundation::TurnTime& turn) { keep(Ms(turn.wall).count(), Ms(turn.cpu).count()); }
  void keep(const Longest& other) {
    if (other.ms > ms) ms = other.ms, cpuMs = other.cpuMs;
    mostCpuMs = std::max(mostCpuMs, other.mostCpuMs);
  }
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

// The main loop alone for the time, in slices of 10 ms, with no frame
// drawn: what a benchmark of the app's own work turns, the display's left out.
inline void runLoopFor(std::chrono::steady_clock::duration time) {
  auto& loop = foundation::RunLoop::main();
  const auto until = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < until) loop.runOnce(std::chrono::milliseconds(10));
}

// The app driven against a simulator started apart (benchsupport's
// SimProcess), on the real clock, past its splash, with the frames a
// display draws: one whenever what shows changed, at most 60 a second, as
// the desktop window draws them. Steps are the driver's script lines.
class FramedDrive {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kFrame = std::chrono::microseconds(16667);
  // Whether the reader is logged in from the start, for screens that
  // would ask for the login first.
  enum class Login { out, in };

  explicit FramedDrive(const std::string& portal, Login login = Login::out)
      : portal_(portal), reader_(harness::kScreen375x667, harness::AppHarness::Clock::real) {
    useSimAt(portal);
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLaunchKey, AppDelegate::kFirstLaunchNo);
    startDriveApp(portal);
    if (login == Login::in) reader_.loggedIn();
    // The splash goes once its time has passed.
    reader_.harness().runUntil(
        [] {
          auto intro = AppDelegate::shared()->introVC();
          return intro && !intro->view()->superview();
        },
        30);
  }
  ~FramedDrive() { stopDriveApp(); }
  FramedDrive(const FramedDrive&) = delete;
  FramedDrive& operator=(const FramedDrive&) = delete;

  // "{portal}" in the line stands for the simulator's address. A step that
  // fails says so, as what is measured after it is not what was meant.
  bool step(std::string line) {
    if (const auto at = line.find("{portal}"); at != std::string::npos) line.replace(at, 8, portal_);
    std::string error;
    if (runner_.step(line, error)) return true;
    std::fprintf(stderr, "%s: %s\n", line.c_str(), error.c_str());
    return false;
  }

  // For waits on what the app shows, with no frame drawn meanwhile.
  harness::AppHarness& harness() { return reader_.harness(); }

  static std::shared_ptr<ui::NavigationController> tabStack() {
    return std::dynamic_pointer_cast<ui::NavigationController>(
        AppDelegate::shareInstanceTabBarController()->selectedViewController());
  }
  // The tab's first screen on top again, at once.
  static void backToTab() {
    if (auto stack = tabStack()) stack->popToRootViewControllerAnimated(false);
  }

  // Until the loop has had nothing to do for `quiet` and no picture is
  // under way, `least` at the shortest and `most` at the longest, drawing
  // the frames.
  void settle(Longest& longest, Clock::duration quiet = std::chrono::seconds(1),
              Clock::duration most = std::chrono::seconds(30), Clock::duration least = Clock::duration::zero()) {
    const auto start = Clock::now();
    auto lastWork = start;
    while (Clock::now() - start < most) {
      frame(longest, lastWork);
      const auto now = Clock::now();
      if (now - lastWork > quiet && now - start > least && ui::ImageLoader::shared().loadsUnderWay() == 0) return;
    }
  }

  // Back to the tab's first screen, then the frames for `after`.
  void back(Longest& longest, Clock::duration after) {
    longest.time([] { backToTab(); });
    runFor(after);
  }

  // The loop and the frames for the time, the frames kept in `frames`.
  void runFor(Clock::duration time, Longest& frames) {
    auto lastWork = Clock::now();
    for (const auto until = Clock::now() + time; Clock::now() < until;) frame(frames, lastWork);
  }
  void runFor(Clock::duration time) {
    Longest untimed;
    runFor(time, untimed);
  }

 private:
  // A frame drawn if what shows changed, then the loop turned until the
  // next is due; `lastWork` becomes when a turn last had work.
  void frame(Longest& frames, Clock::time_point& lastWork) {
    auto& loop = foundation::RunLoop::main();
    const auto frameEnd = Clock::now() + kFrame;
    if (renderer_.screenChanged()) frames.time([&] { renderer_.renderScreen(); });
    for (auto now = Clock::now(); now < frameEnd; now = Clock::now())
      if (loop.runOnce(frameEnd - now)) lastWork = Clock::now();
  }

  std::string portal_;
  harness::Reader reader_;
  ui::FrameRenderer renderer_;
  std::ostringstream report_, out_;
  ScriptRunner runner_{report_, out_, driveAppStep};
};

}  // namespace benchsupport
