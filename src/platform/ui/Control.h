#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

// What a control reports, with the phone's bit values.
enum class ControlEvent : unsigned {
  TouchDown = 1u << 0,
  TouchDownRepeat = 1u << 1,
  TouchDragInside = 1u << 2,
  TouchDragOutside = 1u << 3,
  TouchDragEnter = 1u << 4,
  TouchDragExit = 1u << 5,
  TouchUpInside = 1u << 6,
  TouchUpOutside = 1u << 7,
  TouchCancel = 1u << 8,
  ValueChanged = 1u << 12,
  EditingDidBegin = 1u << 16,
  EditingChanged = 1u << 17,
  EditingDidEnd = 1u << 18,
  EditingDidEndOnExit = 1u << 19,
  AllTouchEvents = 0x0FFFu,
  AllEvents = 0xFFFFFFFFu,
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
  return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool overlaps(ControlEvent a, ControlEvent b) {
  return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

// A control's state: normal, or any mix of the three flags.
enum class ControlState : unsigned { Normal = 0, Highlighted = 1u << 0, Disabled = 1u << 1, Selected = 1u << 2 };
constexpr ControlState operator|(ControlState a, ControlState b) {
  return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasState(ControlState set, ControlState flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that tracks a finger and reports control events to its targets:
// touch-up-inside when the finger lifts within the bounds grown by
// kTouchSlop, as the phone forgives a finger that slid a little off.
// While a control is touched, a single-tap recognizer of a view above it
// does not begin: the control's own action wins, as on the phone.
class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;
  using ActionId = std::uint64_t;
  static constexpr double kTouchSlop = 70;

  explicit Control(const graphics::Rect& frame = {});

  ActionId addTarget(Action action, ControlEvent events);
  // The target is held weakly; the method takes the sender, a pointer to
  // the sender as its own class (null when it is another), or nothing.
  template <class T, class Method>
  ActionId addTarget(const std::shared_ptr<T>& target, Method method, ControlEvent events);
  void removeTarget(ActionId id);
  void removeAllTargets() { targets_.clear(); }
  ControlEvent allControlEvents() const;
  void sendActionsForControlEvents(ControlEvent events);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  ControlState state() const;
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment a);
  ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
  void setContentVerticalAlignment(ContentVerticalAlignment a);

  std::shared_ptr<View> hitTest(graphics::Point point) override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

 protected:
  // The look follows the state; subclasses redraw or relayout here.
  virtual void stateDidChange() {}
  // Called on a completed tap inside, before the targets hear of it.
  virtual void touchUpInside() {}

 private:
  bool withinSlop(const Touch& touch) const;

  std::vector<std::tuple<ActionId, ControlEvent, Action>> targets_;
  ActionId nextAction_ = 1;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
  ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
  ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
};

namespace detail {
// The sender class of a method that takes its sender as a pointer to it.
template <class Method>
struct SenderOf {
  using type = void;
};
template <class C, class S>
struct SenderOf<void (C::*)(S*)> {
  using type = S;
};
}  // namespace detail

template <class T, class Method>
Control::ActionId Control::addTarget(const std::shared_ptr<T>& target, Method method, ControlEvent events) {
  std::weak_ptr<T> weak = target;
  return addTarget(
      [weak, method](Control& sender) {
        auto t = weak.lock();
        if (!t) return;
        using Sender = typename detail::SenderOf<Method>::type;
        if constexpr (std::is_invocable_v<Method, T&, Control&>) std::invoke(method, *t, sender);
        else if constexpr (!std::is_void_v<Sender>) std::invoke(method, *t, dynamic_cast<Sender*>(&sender));
        else std::invoke(method, *t);
      },
      events);
}

}  // namespace ui
