/*
 * Counts taps as fingers go down and lift. Each lift that ends a tap with exactly the required
 * fingers adds one, and enough taps recognize the gesture. Between taps, a timer fails the gesture
 * if the next touch comes late. Per-tap state is cleared at each tap, and reset clears all of it.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/BlockAnimation.h"

namespace ui {
namespace {

double distance(graphics::Point a, graphics::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TapGestureRecognizer::~TapGestureRecognizer() { cancelGapTimer(); }

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
  cancelGapTimer();
  awaiting_ = false;
  for (auto& t : touches) {
    const graphics::Point at = t->locationInView(nullptr);
    // The first finger of the first tap fixes the point that every later tap must land within
    // kMaximumTapDistance of.
    if (taps_ == 0 && starts_.empty()) firstTap_ = at;
    if (taps_ > 0 && distance(at, firstTap_) > kMaximumTapDistance) return setState(GestureState::Failed);
    starts_.emplace_back(t.get(), at);
  }
  // This is the most fingers down at once in this tap; more than required fails at once.
  mostTouches_ = std::max(mostTouches_, trackedTouches().size());
  if (trackedTouches().size() > std::size_t(touchesRequired_)) setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
  for (auto& t : touches)
    for (auto& [touch, start] : starts_)
      if (touch == t.get() && distance(t->locationInView(nullptr), start) > kAllowableMovement)
        return setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) {
  if (trackedTouches().size() > touches.size()) return;  // fingers still down
  if (mostTouches_ != std::size_t(touchesRequired_)) return setState(GestureState::Failed);
  ++taps_;
  mostTouches_ = 0;
  starts_.clear();
  if (taps_ >= tapsRequired_) return setState(kGestureRecognized);
  awaiting_ = true;
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  // The timer holds a weak pointer so it never keeps the recognizer alive. It zeroes gapTimer_
  // first so cancelGapTimer won't cancel a timer that already ran.
  gapTimer_ = foundation::RunLoop::main().addTimer(detail::toDuration(kMaximumTapGap), [weak] {
    auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock());
    if (!self) return;
    self->gapTimer_ = 0;
    if (!self->awaiting_) return;
    self->awaiting_ = false;
    self->setState(GestureState::Failed);
  });
}

void TapGestureRecognizer::touchesCancelled(const TouchSet&, const Event&) { setState(GestureState::Failed); }

void TapGestureRecognizer::reset() {
  taps_ = 0;
  mostTouches_ = 0;
  awaiting_ = false;
  starts_.clear();
  cancelGapTimer();
}

void TapGestureRecognizer::cancelGapTimer() {
  if (gapTimer_) foundation::RunLoop::main().cancelTimer(gapTimer_);
  gapTimer_ = 0;
}

}  // namespace ui
