/*
 * Runs the state machine shared by all recognizers. deliver records the touches and passes them to
 * the subclass hooks while the recognizer still listens, and subclasses report progress through
 * setState. A start must pass the delegate and view vetoes and the fail requirements. recognize
 * then takes the touches, fails or cancels rivals on them, and wakes the dependents. Finished
 * recognizers go on a file-wide unsettled list. settleAll returns the ones with no touches left to
 * Possible.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// Nesting count of beginDispatch/endDispatch brackets; settling waits until it is back to zero.
int dispatchDepth = 0;
// Recognizers that moved during a dispatch; they reset once their touches are gone.
std::vector<std::weak_ptr<GestureRecognizer>> unsettled;

bool inProgress(GestureState s) { return s == GestureState::Began || s == GestureState::Changed; }

}  // namespace

GestureRecognizer::~GestureRecognizer() = default;

GestureRecognizer::ActionId GestureRecognizer::addTarget(Action action) {
  const ActionId id = nextAction_++;
  actions_.emplace_back(id, std::move(action));
  return id;
}

void GestureRecognizer::removeTarget(ActionId id) {
  std::erase_if(actions_, [id](auto& entry) { return entry.first == id; });
}

void GestureRecognizer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!enabled) stopAndReset();
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
  // Null and self are ignored. The link is kept both ways, weakly, so the other recognizer can
  // wake this one once it decides.
  if (!other || other.get() == this) return;
  requiredToFail_.push_back(other);
  other->dependents_.push_back(weak_from_this());
}

graphics::Point GestureRecognizer::centroid(const TouchSet& touches) {
  graphics::Point sum;
  for (auto& t : touches) sum = sum + t->locationInView(nullptr);
  const double n = touches.empty() ? 1 : double(touches.size());
  return {sum.x / n, sum.y / n};
}

graphics::Point GestureRecognizer::pointInView(graphics::Point point, const View* view) const {
  auto window = window_.lock();
  if (!view || !window) return point;
  return view->convertPointFromView(point, window.get());
}

graphics::Point GestureRecognizer::vectorInView(graphics::Point vector, const View* view) const {
  // The vector's tip and the origin are both converted and subtracted, which cancels the offset:
  // if window (0,0) maps to (-20,-30) and (5,0) maps to (-15,-30), the result is (5,0).
  return pointInView(vector, view) - pointInView({0, 0}, view);
}

graphics::Point GestureRecognizer::vectorFromView(graphics::Point vector, const View* view) const {
  auto window = window_.lock();
  if (!view || !window) return vector;
  return view->convertPointToView(vector, window.get()) - view->convertPointToView({0, 0}, window.get());
}

graphics::Point GestureRecognizer::locationInView(const View* view) const {
  return pointInView(touches_.empty() ? lastLocation_ : centroid(touches_), view);
}

graphics::Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
  if (index < touches_.size()) return touches_[index]->locationInView(view);
  return locationInView(view);
}

bool GestureRecognizer::mayReceive(const Touch& touch) {
  if (!enabled_ || !view_) return false;
  auto d = delegate_.lock();
  return !d || d->gestureRecognizerShouldReceiveTouch(*this, touch);
}

void GestureRecognizer::attach(View* view) { view_ = view; }

void GestureRecognizer::detach() {
  view_ = nullptr;
  stopAndReset();
}

void GestureRecognizer::stopAndReset() {
  // A gesture under way is reported to its targets as cancelled. One still deciding fails, so
  // recognizers that wait on it can go ahead.
  if (inProgress(state_)) {
    state_ = GestureState::Cancelled;
    fireActions();
  } else if (isUndecided()) {
    state_ = GestureState::Failed;
    resolveDependents();
  }
  touches_.clear();
  pending_.reset();
  reset();
  state_ = GestureState::Possible;
}

void GestureRecognizer::deliver(const TouchSet& touches, const Event& event) {
  if (touches.empty()) return;
  auto self = weak_from_this().lock();
  window_ = touches.front()->window();
  const TouchPhase phase = touches.front()->phase();
  // Only a Began batch adds touches, and duplicates are skipped; the phase of the whole batch is
  // taken from its first touch.
  if (phase == TouchPhase::Began)
    for (auto& t : touches)
      if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) touches_.push_back(t);
  // A recognizer that is waiting on a requirement, or has ended, failed or been cancelled, hears
  // nothing more until it is reset.
  const bool listening = enabled_ && view_ && !pending_ && (state_ == GestureState::Possible || inProgress(state_));
  if (listening) {
    switch (phase) {
      case TouchPhase::Began: touchesBegan(touches, event); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: touchesMoved(touches, event); break;
      case TouchPhase::Ended: touchesEnded(touches, event); break;
      case TouchPhase::Cancelled: touchesCancelled(touches, event); break;
    }
  }
  // The centre is taken before the lifting touches are removed, so locationInView still reports
  // where they were after the lift.
  if (!touches_.empty()) lastLocation_ = centroid(touches_);
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
    std::erase_if(touches_, [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
  markUnsettled();
}

bool GestureRecognizer::isUndecided() const {
  // A recognizer is undecided while Possible with touches down, a recognition waiting or a
  // subclass still expecting touches; a disabled or detached one never is.
  return enabled_ && view_ && state_ == GestureState::Possible &&
         (!touches_.empty() || pending_.has_value() || isAwaitingTouches());
}

bool GestureRecognizer::mayBegin() {
  if (auto d = delegate_.lock(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
  if (view_ && !view_->gestureRecognizerShouldBegin(*this)) return false;
  // The views the touches landed in have a say too (a control keeps its tap).
  for (auto& t : touches_)
    if (t->view() && t->view().get() != view_ && !t->view()->gestureRecognizerShouldBegin(*this)) return false;
  return true;
}

bool GestureRecognizer::blockedByRequirements() const {
  for (auto& weak : requiredToFail_)
    if (auto r = weak.lock(); r && r->isUndecided()) return true;
  return false;
}

bool GestureRecognizer::requirementRecognized() const {
  for (auto& weak : requiredToFail_)
    if (auto r = weak.lock(); r && (inProgress(r->state_) || r->state_ == GestureState::Ended)) return true;
  return false;
}

void GestureRecognizer::setState(GestureState state) {
  auto self = weak_from_this().lock();
  // Ended straight from Possible is how a discrete gesture starts, so it passes the same checks as
  // Began.
  const bool starting = state == GestureState::Began || (state == GestureState::Ended && state_ == GestureState::Possible);
  if (starting) {
    if (state_ != GestureState::Possible || pending_) return;
    // A veto or a requirement that recognized makes it fail. A requirement still undecided parks
    // the state in pending_. Otherwise it recognizes now.
    if (!mayBegin() || requirementRecognized()) fail();
    else if (blockedByRequirements()) pending_ = state;
    else recognize(state);
  } else if (state == GestureState::Failed) {
    if (state_ == GestureState::Possible) fail();
  } else if (state == GestureState::Changed || state == GestureState::Ended) {
    if (inProgress(state_)) {
      state_ = state;
      fireActions();
    }
  } else if (state == GestureState::Cancelled) {
    if (inProgress(state_)) {
      state_ = state;
      fireActions();
    } else if (state_ == GestureState::Possible) {
      fail();
    }
  }
  markUnsettled();
  // Outside a dispatch bracket it settles at once, so a finished recognizer with no touches left
  // goes back to Possible within this call.
  if (dispatchDepth == 0) settleAll();
}

void GestureRecognizer::recognize(GestureState state) {
  state_ = state;
  pending_.reset();
  // The touches are taken from the views first, then rivals are stopped, and only then do the
  // targets hear the new state.
  takeTouches(Event(touches_, touches_.empty() ? 0 : touches_.front()->timestamp()));
  preventOthers();
  fireActions();
  resolveDependents();
}

void GestureRecognizer::fail() {
  state_ = GestureState::Failed;
  pending_.reset();
  markUnsettled();
  resolveDependents();
}

void GestureRecognizer::takeTouches(const Event& event) {
  if (!cancelsTouchesInView_) return;
  for (auto& t : touches_) {
    // viewCancelled_ makes this happen once per touch: a view gets touchesCancelled at most once,
    // and only if it saw touchesBegan.
    if (t->viewCancelled_) continue;
    t->viewCancelled_ = true;
    if (t->viewBegan_ && t->view()) {
      auto view = t->view();
      view->touchesCancelled({t}, event);
    }
  }
}

void GestureRecognizer::preventOthers() {
  auto self = weak_from_this().lock();
  // The loop runs over a copy of the touches, so rivals' actions that change touches_ don't
  // disturb it.
  for (auto& t : TouchSet(touches_)) {
    for (auto& weak : t->recognizers_) {
      auto other = weak.lock();
      if (!other || other.get() == this) continue;
      auto mine = delegate_.lock();
      auto theirs = other->delegate_.lock();
      if ((mine && mine->gestureRecognizerShouldRecognizeSimultaneously(*this, *other)) ||
          (theirs && theirs->gestureRecognizerShouldRecognizeSimultaneously(*other, *this)))
        continue;
      if (other->state_ == GestureState::Possible) {
        other->fail();
      } else if (inProgress(other->state_)) {
        other->state_ = GestureState::Cancelled;
        other->fireActions();
        other->markUnsettled();
      }
    }
  }
}

void GestureRecognizer::resolveDependents() {
  for (auto& weak : std::vector(dependents_))
    if (auto d = weak.lock()) d->resolvePending();
}

void GestureRecognizer::resolvePending() {
  if (state_ != GestureState::Possible) return;
  // A requirement that recognized turns a still-undecided dependent into a failure, which also
  // drops any pending state.
  if (requirementRecognized()) {
    if (isUndecided()) fail();
    return;
  }
  // Recognition goes ahead only when something is pending and no other requirement is still
  // undecided.
  if (!pending_ || blockedByRequirements()) return;
  const GestureState waiting = *pending_;
  pending_.reset();
  recognize(waiting);
  markUnsettled();
}

void GestureRecognizer::fireActions() {
  auto self = weak_from_this().lock();
  for (auto& [id, action] : std::vector(actions_)) action(*this);
}

void GestureRecognizer::markUnsettled() { unsettled.push_back(weak_from_this()); }

void GestureRecognizer::beginDispatch() { ++dispatchDepth; }

void GestureRecognizer::endDispatch() {
  if (--dispatchDepth == 0) settleAll();
}

void GestureRecognizer::settleAll() {
  std::vector<std::weak_ptr<GestureRecognizer>> batch;
  batch.swap(unsettled);
  for (auto& weak : batch) {
    auto r = weak.lock();
    // Recognizers with touches still down keep their final state; each later deliver marks them
    // again.
    if (!r || !r->touches_.empty()) continue;
    const GestureState s = r->state_;
    if (s == GestureState::Ended || s == GestureState::Failed || s == GestureState::Cancelled) {
      r->pending_.reset();
      r->reset();
      r->state_ = GestureState::Possible;
    }
  }
}

}  // namespace ui
