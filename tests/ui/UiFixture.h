#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/BlockAnimation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/ProcessState.h"

// A view filled with one colour.
inline std::shared_ptr<ui::View> box(graphics::Rect frame, graphics::Color color) {
  auto v = std::make_shared<ui::View>(frame);
  v->setBackgroundColor(color);
  return v;
}

// A fresh application on a manual clock, a shown key window over the
// screen, and finger helpers in screen points.
class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    harness::resetProcessState();
    foundation::RunLoop::main().useManualClock(true);
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
  }

  void TearDown() override {
    window.reset();
    harness::resetProcessState();
  }

  static void advance(double seconds) { foundation::RunLoop::main().advance(ui::detail::toDuration(seconds)); }
  // Runs what is posted for the next turn (and timers due now).
  static void turn() { foundation::RunLoop::main().runOnce(); }

  static void touch(ui::TouchPhase phase, graphics::Point p, int finger = 1) {
    ui::Application::shared().sendTouches(phase, {{finger, p}});
  }
  static void tap(graphics::Point p) {
    touch(ui::TouchPhase::Began, p);
    touch(ui::TouchPhase::Ended, p);
  }
  // Down at the first point, through the others, up at the last; each step
  // a tenth of a second on the clock.
  static void drag(const std::vector<graphics::Point>& path) {
    touch(ui::TouchPhase::Began, path.front());
    for (std::size_t i = 1; i < path.size(); ++i) {
      advance(0.1);
      touch(ui::TouchPhase::Moved, path[i]);
    }
    touch(ui::TouchPhase::Ended, path.back());
  }

  std::shared_ptr<ui::Window> window;
};
