/*
 * Measures the distance between the first two tracked fingers. The starting distance is taken when
 * the second finger lands. Each later move multiplies the scale by the new distance over the last,
 * so a scale set by the owner carries on from there.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

namespace ui {

double PinchGestureRecognizer::spread() const {
  const TouchSet& all = trackedTouches();
  // With fewer than two fingers the spread is 0, which touchesMoved treats as nothing to measure.
  if (all.size() < 2) return 0;
  const graphics::Point a = all[0]->locationInView(nullptr), b = all[1]->locationInView(nullptr);
  return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const Event& event) {
  // Set only when the second finger lands before the gesture has begun, so a third finger does not
  // move the start.
  if (trackedTouches().size() == 2 && state() == GestureState::Possible) {
    startDistance_ = lastDistance_ = spread();
    lastTime_ = event.timestamp();
  }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
  const double d = spread();
  if (d <= 0 || startDistance_ <= 0) return;
  if (state() == GestureState::Possible) {
    // Waits for the distance to change by 8 points. E.g. a start of 100 and a distance of 110 now:
    // begins with a scale of 1.1.
    if (std::abs(d - startDistance_) < kHysteresis) return;
    scale_ = d / startDistance_;
    lastDistance_ = d;
    lastTime_ = event.timestamp();
    setState(GestureState::Began);
    return;
  }
  const double before = scale_;
  // A relative step, so a setScale made mid-gesture is kept. E.g. with the scale set to 2, a
  // distance going from 110 to 121 gives 2.2.
  if (lastDistance_ > 0) scale_ *= d / lastDistance_;
  const double dt = event.timestamp() - lastTime_;
  if (dt > 0) velocity_ = (scale_ - before) / dt;
  lastDistance_ = d;
  lastTime_ = event.timestamp();
  setState(GestureState::Changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) {
  // While two or more fingers are left, the pinch goes on.
  if (trackedTouches().size() - touches.size() >= 2) return;
  const bool active = state() == GestureState::Began || state() == GestureState::Changed;
  setState(active ? GestureState::Ended : GestureState::Failed);
}

void PinchGestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
  const bool active = state() == GestureState::Began || state() == GestureState::Changed;
  setState(active ? GestureState::Cancelled : GestureState::Failed);
}

void PinchGestureRecognizer::reset() {
  scale_ = 1;
  velocity_ = startDistance_ = lastDistance_ = lastTime_ = 0;
}

}  // namespace ui
