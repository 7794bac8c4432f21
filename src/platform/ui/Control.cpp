/*
 * Turns touch callbacks into control events and holds the flags that set a control's look. A touch
 * down starts tracking and highlights the control. Moves re-check the finger against the
 * slop-grown bounds. A lift or cancel ends tracking. Each step goes through
 * sendActionsForControlEvents, which calls every target whose mask overlaps the events. The state
 * setters do nothing when the value is unchanged; otherwise they call stateDidChange and ask for a
 * redraw.
 */
#include "platform/ui/Control.h"

#include <tuple>

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace ui {

Control::Control(const graphics::Rect& frame) : View(frame) {}

Control::ActionId Control::addTarget(Action action, ControlEvent events) {
  // Ids start at 1 and only grow, so removeTarget with an old id never drops a newer target.
  const ActionId id = nextAction_++;
  targets_.emplace_back(id, events, std::move(action));
  return id;
}

void Control::removeTarget(ActionId id) {
  std::erase_if(targets_, [id](auto& t) { return std::get<0>(t) == id; });
}

ControlEvent Control::allControlEvents() const {
  unsigned all = 0;
  for (auto& t : targets_) all |= static_cast<unsigned>(std::get<1>(t));
  return static_cast<ControlEvent>(all);
}

void Control::sendActionsForControlEvents(ControlEvent events) {
  auto self = weak_from_this().lock();  // a target may drop the control
  // The loop runs over a copy, so an action that adds or removes targets changes only later sends.
  for (auto& [id, mask, action] : std::vector(targets_))
    if (overlaps(mask, events)) action(*this);
}

void Control::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Disabling clears the highlight directly, so a disabled control never looks pressed and
  // stateDidChange runs once for both changes.
  if (!enabled) highlighted_ = false;
  stateDidChange();
  setNeedsDisplay();
}

void Control::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  stateDidChange();
  setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  stateDidChange();
  setNeedsDisplay();
}

ControlState Control::state() const {
  ControlState s = ControlState::Normal;
  if (highlighted_) s = s | ControlState::Highlighted;
  if (!enabled_) s = s | ControlState::Disabled;
  if (selected_) s = s | ControlState::Selected;
  return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
  horizontalAlignment_ = a;
  setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
  verticalAlignment_ = a;
  setNeedsLayout();
}

std::shared_ptr<View> Control::hitTest(graphics::Point point) {
  // A disabled control swallows nothing: touches fall through to what is under it.
  if (!enabled_) return nullptr;
  return View::hitTest(point);
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  if (recognizer.view() == this) return true;
  auto* tap = dynamic_cast<TapGestureRecognizer*>(&recognizer);
  // On other views, only a one-finger single tap is refused; a double tap or other recognizer may
  // still begin.
  return !(tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1);
}

bool Control::withinSlop(const Touch& touch) const {
  const graphics::Point p = touch.locationInView(this);
  // Negative insets grow the bounds by kTouchSlop on each side: a 100x40 control accepts local
  // points from -70 to 170 across and -70 to 110 down.
  return bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(p);
}

void Control::touchesBegan(const TouchSet& touches, const Event&) {
  tracking_ = true;
  touchInside_ = true;
  setHighlighted(true);
  // Only the first touch is read; a tapCount above 1 adds TouchDownRepeat to TouchDown.
  const bool repeat = touches.front()->tapCount() > 1;
  sendActionsForControlEvents(repeat ? ControlEvent::TouchDown | ControlEvent::TouchDownRepeat : ControlEvent::TouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event&) {
  if (!tracking_) return;
  const bool inside = withinSlop(*touches.front());
  const bool was = touchInside_;
  touchInside_ = inside;
  setHighlighted(inside);
  ControlEvent events = inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
  // Enter or exit is added only when the inside flag flips, so a drag that stays inside reports
  // drag-inside alone.
  if (inside != was) events = events | (inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit);
  sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event&) {
  if (!tracking_) return;
  tracking_ = false;
  const bool inside = withinSlop(*touches.front());
  touchInside_ = false;
  setHighlighted(false);
  if (inside) touchUpInside();
  sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&, const Event&) {
  if (!tracking_) return;
  tracking_ = false;
  touchInside_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}  // namespace ui
