#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Touch.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };
// A discrete gesture (a tap) is recognized by ending.
inline constexpr GestureState kGestureRecognized = GestureState::Ended;

// Optional say of a recognizer's owner; every answer has the phone's default.
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
  virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }
};

// Watches the touches in its view and the views below, and tells its
// targets when it recognizes its gesture (continuous ones: at every step).
// The first recognizer to recognize takes the touches: others on them fail
// or are cancelled, and with cancelsTouchesInView the views get
// touchesCancelled. One that requires another to fail waits for that
// one's verdict. Recognizers live in shared_ptr (make_shared).
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using Action = std::function<void(GestureRecognizer&)>;
  using ActionId = std::uint64_t;

  GestureRecognizer() = default;
  virtual ~GestureRecognizer();
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  ActionId addTarget(Action action);
  // The target is held weakly; the method takes the recognizer or nothing.
  template <class T, class Method>
  ActionId addTarget(const std::shared_ptr<T>& target, Method method);
  void removeTarget(ActionId id);

  GestureState state() const { return state_; }
  bool isEnabled() const { return enabled_; }
  // Switching off ends a gesture under way (cancelled) and resets.
  void setEnabled(bool enabled);
  View* view() const { return view_; }
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
  void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);
  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }

  // Where the gesture is: the centre of its touches (the last ones once
  // they have lifted), in the view's coordinates; null means the window's.
  graphics::Point locationInView(const View* view) const;
  std::size_t numberOfTouches() const { return touches_.size(); }
  graphics::Point locationOfTouch(std::size_t index, const View* view) const;

 protected:
  // Subclasses read the touches and call setState.
  virtual void touchesBegan(const TouchSet&, const Event&) {}
  virtual void touchesMoved(const TouchSet&, const Event&) {}
  virtual void touchesEnded(const TouchSet&, const Event&) {}
  virtual void touchesCancelled(const TouchSet&, const Event&) {}
  // Back to Possible after a gesture; subclasses forget their own state too.
  virtual void reset() {}
  // Still deciding without touches down (a tap waiting for its next tap).
  virtual bool isAwaitingTouches() const { return false; }
  void setState(GestureState state);
  // Touches down on this recognizer now (those ending in this call included).
  const TouchSet& trackedTouches() const { return touches_; }
  // The centre of the given touches in window coordinates.
  static graphics::Point centroid(const TouchSet& touches);
  // A vector in window coordinates as the view sees it.
  graphics::Point vectorInView(graphics::Point vector, const View* view) const;
  // A point in window coordinates as the view sees it.
  graphics::Point pointInView(graphics::Point point, const View* view) const;
  // A vector in the view's coordinates as the window sees it.
  graphics::Point vectorFromView(graphics::Point vector, const View* view) const;

 private:
  friend class View;
  friend class Window;
  friend class Application;

  bool mayReceive(const Touch& touch);
  void deliver(const TouchSet& touches, const Event& event);
  void attach(View* view);
  void detach();
  bool isUndecided() const;
  bool mayBegin();
  bool blockedByRequirements() const;
  bool requirementRecognized() const;
  void recognize(GestureState state);
  void fail();
  void takeTouches(const Event& event);
  void preventOthers();
  void resolveDependents();
  void resolvePending();
  void fireActions();
  void stopAndReset();
  void markUnsettled();

  // Dispatch brackets: recognizers that end inside reset at the end.
  static void beginDispatch();
  static void endDispatch();
  static void settleAll();

  View* view_ = nullptr;
  GestureState state_ = GestureState::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  std::optional<GestureState> pending_;  // waiting on a required recognizer
  TouchSet touches_;
  std::weak_ptr<Window> window_;
  graphics::Point lastLocation_;
  std::vector<std::pair<ActionId, Action>> actions_;
  ActionId nextAction_ = 1;
  std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
  std::vector<std::weak_ptr<GestureRecognizer>> dependents_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
};

template <class T, class Method>
GestureRecognizer::ActionId GestureRecognizer::addTarget(const std::shared_ptr<T>& target, Method method) {
  std::weak_ptr<T> weak = target;
  return addTarget([weak, method](GestureRecognizer& sender) {
    if (auto t = weak.lock()) {
      if constexpr (std::is_invocable_v<Method, T&, GestureRecognizer&>) std::invoke(method, *t, sender);
      else std::invoke(method, *t);
    }
  });
}

}  // namespace ui
