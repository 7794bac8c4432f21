/*
 * Drives synthetic gestures through Application::sendTouches, with pass() between steps so timers
 * and recognizers act on moved time. Each gesture starts and ends with pass(0), so pending work
 * runs before the first touch and after the last. Hit testing lays out first, then tries the
 * windows from the back of the list to the front.
 */
#include "platform/ui/TouchSynthesizer.h"

#include <chrono>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Caps how many ready turns one pass drains, so work that keeps rescheduling itself cannot hang
// the synthesizer.
constexpr int kMaxSettleTurns = 1000;

graphics::Point between(graphics::Point a, graphics::Point b, double t) {
  // Linear blend: t = 0 gives a, t = 1 gives b, and t = 0.5 gives the midpoint.
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

graphics::Point TouchSynthesizer::screenCenter(const View& view) {
  const graphics::Rect b = view.bounds();
  // The centre is converted with a null target view. A view without a window returns that point
  // without any screen conversion.
  const graphics::Point inWindow = view.convertPointToView(b.center(), nullptr);
  if (const Window* window = view.window()) return window->convertPointToScreen(inWindow);
  return inWindow;
}

std::shared_ptr<View> TouchSynthesizer::hitView(graphics::Point screenPoint) {
  auto& app = Application::shared();
  // Lays out first so that hit testing sees current frames.
  app.layoutIfNeeded();
  auto windows = app.windows();
  // Tries the last window in the list first and stops at the first hit.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    Window& window = **it;
    if (window.isHidden()) continue;
    if (auto hit = window.hitTest(window.convertPointFromScreen(screenPoint))) return hit;
  }
  return nullptr;
}

bool TouchSynthesizer::reaches(const View& view) {
  auto hit = hitView(screenCenter(view));
  // Also true when the hit view contains the target, as with a label inside a button.
  return hit && (hit->isDescendantOfView(&view) || view.isDescendantOfView(hit.get()));
}

void TouchSynthesizer::pass(double seconds) {
  auto& loop = foundation::RunLoop::main();
  const auto span = std::chrono::duration_cast<foundation::Duration>(std::chrono::duration<double>(seconds));
  if (loop.manualClock()) {
    if (span > foundation::Duration::zero()) loop.advance(span);
  } else if (span > foundation::Duration::zero()) {
    // On the real clock, the never-true predicate pumps the loop for the whole span.
    loop.runUntil([] { return false; }, span);
  }
  // Drains ready work until runOnce reports none or the cap is reached.
  for (int i = 0; i < kMaxSettleTurns && loop.runOnce(); ++i) {
  }
  Application::shared().layoutIfNeeded();
}

void TouchSynthesizer::tap(graphics::Point point, int taps) {
  auto& app = Application::shared();
  for (int i = 0; i < taps; ++i) {
    // Every tap after the first waits the gap first. For taps = 2, the second touch-down comes
    // about 0.1 s after the first lift-off.
    if (i > 0) pass(kDoubleTapGap);
    pass(0);
    // Every tap reuses finger identifier 1.
    app.sendTouches(TouchPhase::Began, {{1, point}});
    pass(kPressSeconds);
    app.sendTouches(TouchPhase::Ended, {{1, point}});
    pass(0);
  }
}

void TouchSynthesizer::pan(graphics::Point from, graphics::Point to, int steps) {
  auto& app = Application::shared();
  // Step counts below 1 become 1, so the finger always moves at least once.
  if (steps < 1) steps = 1;
  pass(0);
  app.sendTouches(TouchPhase::Began, {{1, from}});
  for (int i = 1; i <= steps; ++i) {
    pass(kStepSeconds);
    // With 10 steps, the first Moved is a tenth of the way and the tenth reaches the target. Ended
    // follows one step later, about 11/60 s after Began.
    app.sendTouches(TouchPhase::Moved, {{1, between(from, to, double(i) / steps)}});
  }
  pass(kStepSeconds);
  app.sendTouches(TouchPhase::Ended, {{1, to}});
  pass(0);
}

void TouchSynthesizer::pinch(graphics::Point center, double fromDistance, double toDistance, int steps) {
  auto& app = Application::shared();
  if (steps < 1) steps = 1;
  auto fingers = [&](double distance) {
    // For a centre x of 100 and a distance of 40, fingers 1 and 2 sit at x 80 and 120 on the
    // centre's y.
    return std::vector<TouchPoint>{{1, {center.x - distance / 2, center.y}}, {2, {center.x + distance / 2, center.y}}};
  };
  pass(0);
  app.sendTouches(TouchPhase::Began, fingers(fromDistance));
  for (int i = 1; i <= steps; ++i) {
    pass(kStepSeconds);
    app.sendTouches(TouchPhase::Moved, fingers(fromDistance + (toDistance - fromDistance) * i / steps));
  }
  pass(kStepSeconds);
  app.sendTouches(TouchPhase::Ended, fingers(toDistance));
  pass(0);
}

}  // namespace ui
