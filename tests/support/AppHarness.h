#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/TouchSynthesizer.h"
#include "platform/ui/ViewFinder.h"
#include "support/TempHome.h"

namespace ui {
class NavigationController;
class View;
class ViewController;
class Window;
}  // namespace ui

namespace harness {

// The phones the app meets, by screen size in points.
inline constexpr graphics::Size kScreen320x480{320, 480};
inline constexpr graphics::Size kScreen320x568{320, 568};
inline constexpr graphics::Size kScreen375x667{375, 667};
inline constexpr graphics::Size kScreen414x736{414, 736};

// Runs screens headless as a reader would use them: one window on a chosen
// screen, the manual clock (or the real one, for what measures real time),
// a LANXI_HOME of its own, and every process-wide state fresh (see
// resetProcessState); all put back when it goes. Finding looks at what
// shows, top window first.
class AppHarness {
 public:
  enum class Clock { manual, real };

  explicit AppHarness(graphics::Size screen = kScreen375x667, Clock clock = Clock::manual);
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  // The screen as the root of a new navigation controller, which becomes
  // the window's root.
  std::shared_ptr<ui::NavigationController> start(std::shared_ptr<ui::ViewController> screen);
  // The caller's root (a tab shell) as the window's root.
  void startRoot(std::shared_ptr<ui::ViewController> root);
  const std::shared_ptr<ui::Window>& window() const { return window_; }
  const std::string& home() const { return home_.path(); }

  std::shared_ptr<ui::View> findText(const std::string& text) const;
  std::shared_ptr<ui::View> findTag(int tag) const;
  std::shared_ptr<ui::View> findClass(const std::string& className) const;
  // A path from the top window that has it (see ui::ViewFinder).
  std::shared_ptr<ui::View> findPath(const std::string& path) const;
  template <class T>
  std::shared_ptr<T> find(const std::function<bool(const T&)>& match = {}) const;

  // Taps the view's centre; false when the view is missing or the touch
  // would not reach it (covered, hidden).
  bool tap(const std::shared_ptr<ui::View>& view);
  bool tapText(const std::string& text) { return tap(findText(text)); }
  bool tapTag(int tag) { return tap(findTag(tag)); }
  void tapAt(graphics::Point screenPoint) { fingers_.tap(screenPoint); }
  bool doubleTap(const std::shared_ptr<ui::View>& view);
  // One finger held down: put down at a point, moved, lifted where it last
  // was. A step of the clock passes before each move and the lift, and what
  // each step made ready runs before the next.
  void press(graphics::Point screenPoint);
  void move(graphics::Point screenPoint);
  void release();
  void pan(graphics::Point from, graphics::Point to, int steps = 10) { fingers_.pan(from, to, steps); }
  void pinch(graphics::Point center, double fromDistance, double toDistance, int steps = 10) {
    fingers_.pinch(center, fromDistance, toDistance, steps);
  }
  // Into the first responder, one character at a time; false when nothing
  // takes typing.
  bool type(const std::string& text);
  void showKeyboard();
  void hideKeyboard();

  // Moves the clock on and runs what came due.
  void advance(double seconds) { ui::TouchSynthesizer::pass(seconds); }
  // Pumps the run loop (real answers from the simulator arrive) until the
  // predicate holds or the real timeout passes.
  bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds = 10);
  // Pumps until the request road is idle (see RequestRoad.h): what a test
  // then finds the simulator received, or not, is settled.
  bool runUntilRoadIdle(double timeoutSeconds = 30);
  // The same while the simulator holds back the answers of held requests.
  bool runUntilRoadHolds(std::size_t held, double timeoutSeconds = 30);
  // Until the road is idle and every thread of its own has ended.
  bool runUntilAllIdle(double timeoutSeconds = 30);
  // Until done holds, or until all is idle without it, when nothing on its
  // way could still bring it: the wait ends on one event or the other
  // however long a loaded machine takes over the work, and false means the
  // work came to rest short of done. The time-out only guards against work
  // that never comes to rest.
  bool runUntilDoneOrIdle(const std::function<bool()>& done, double timeoutSeconds = 300);

  // Every shown window's tree (see ui::dumpScreen).
  foundation::Json dumpTree() const;
  // The screen once what shows is drawn whole (see ui::captureScreenWhole).
  bool screenshot(const std::string& path) const;

 private:
  TempHome home_;
  std::shared_ptr<ui::Window> window_;
  ui::ViewFinder finder_;
  ui::TouchSynthesizer fingers_;
  graphics::Point finger_;
};

template <class T>
std::shared_ptr<T> AppHarness::find(const std::function<bool(const T&)>& match) const {
  auto view = finder_.first([&](const ui::View& v) {
    auto* typed = dynamic_cast<const T*>(&v);
    return typed && (!match || match(*typed));
  });
  return std::dynamic_pointer_cast<T>(view);
}

}  // namespace harness
