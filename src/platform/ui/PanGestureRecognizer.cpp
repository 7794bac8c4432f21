/*
 * Tracks the centroid of the fingers the base recognizer holds. start_ is the reference point and
 * current_ the latest centroid, and the translation is their difference, mapped into a view. Each
 * move updates the velocity from the time since the last event and decides when the gesture
 * begins. Fingers that join or lift go through recentre so the translation does not jump. reset
 * clears all of it between gestures.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

namespace ui {

graphics::Point PanGestureRecognizer::translationInView(const View* view) const {
  return vectorInView(current_ - start_, view);
}

void PanGestureRecognizer::setTranslation(graphics::Point translation, const View* view) {
  // Moves the reference point so that current minus start equals the given translation from now
  // on.
  start_ = current_ - vectorFromView(translation, view);
}

graphics::Point PanGestureRecognizer::velocityInView(const View* view) const { return vectorInView(velocity_, view); }

void PanGestureRecognizer::recentre(const TouchSet& touches) {
  const graphics::Point c = centroid(touches);
  // Shifts start by the same jump as current, so current − start is unchanged. E.g. start (0,0)
  // and current (30,0): a new finger moves the centroid to (50,0), start becomes (20,0), and the
  // translation stays 30.
  start_ = start_ + (c - current_);
  current_ = c;
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
  const TouchSet& all = trackedTouches();
  // Too many fingers fails a gesture that has not begun. Once it has begun, the extra finger is
  // ignored.
  if (all.size() > maximumTouches_) {
    if (state() == GestureState::Possible) setState(GestureState::Failed);
    return;
  }
  // Every tracked touch is new only at the first touch-down of the gesture.
  if (all.size() == touches.size()) {  // the first fingers of the gesture
    start_ = current_ = centroid(all);
    velocity_ = {};
    lastTime_ = event.timestamp();
    return;
  }
  recentre(all);
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
  const TouchSet& all = trackedTouches();
  const graphics::Point c = centroid(all);
  const double dt = event.timestamp() - lastTime_;
  // Two events with the same timestamp keep the old velocity rather than divide by zero.
  if (dt > 0) velocity_ = {(c.x - current_.x) / dt, (c.y - current_.y) / dt};
  lastTime_ = event.timestamp();
  current_ = c;
  if (state() == GestureState::Possible) {
    // Begins only with enough fingers down and the centroid at least kHysteresis (10) points from
    // start.
    if (all.size() >= minimumTouches_ && std::hypot(c.x - start_.x, c.y - start_.y) >= kHysteresis)
      setState(GestureState::Began);
  } else {
    setState(GestureState::Changed);
  }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) {
  TouchSet rest;
  for (auto& t : trackedTouches())
    if (std::find(touches.begin(), touches.end(), t) == touches.end()) rest.push_back(t);
  const bool active = state() == GestureState::Began || state() == GestureState::Changed;
  // Ends when every finger lifts, or when an active pan drops below the minimum count. A pan that
  // never began fails instead.
  if (rest.empty() || (active && rest.size() < minimumTouches_)) {
    setState(active ? GestureState::Ended : GestureState::Failed);
    return;
  }
  recentre(rest);
}

void PanGestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
  const bool active = state() == GestureState::Began || state() == GestureState::Changed;
  setState(active ? GestureState::Cancelled : GestureState::Failed);
}

void PanGestureRecognizer::reset() {
  start_ = current_ = velocity_ = {};
  lastTime_ = 0;
}

}  // namespace ui
