#pragma once
#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Responder.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the glass from touch-down to lift-off. It keeps the view it
// first landed in (and that view's window) for its whole life, as the
// phone's touches do, and the recognizers that watch it.
class Touch {
 public:
  Touch(int identifier, std::shared_ptr<Window> window, std::shared_ptr<View> view,
        graphics::Point locationInWindow, int tapCount, double timestamp);

  int identifier() const { return identifier_; }
  TouchPhase phase() const { return phase_; }
  int tapCount() const { return tapCount_; }
  double timestamp() const { return timestamp_; }  // run-loop clock, seconds
  const std::shared_ptr<View>& view() const { return view_; }
  const std::shared_ptr<Window>& window() const { return window_; }
  // In the view's coordinates; null means the window's.
  graphics::Point locationInView(const View* view) const;
  graphics::Point previousLocationInView(const View* view) const;
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers() const;

 private:
  friend class Application;
  friend class Window;
  friend class GestureRecognizer;
  graphics::Point convert(graphics::Point inWindow, const View* view) const;

  int identifier_;
  std::shared_ptr<Window> window_;
  std::shared_ptr<View> view_;
  graphics::Point location_;
  graphics::Point previous_;
  int tapCount_;
  double timestamp_;
  TouchPhase phase_ = TouchPhase::Began;
  std::vector<std::weak_ptr<GestureRecognizer>> recognizers_;
  bool viewBegan_ = false;      // the view has had touchesBegan
  bool viewCancelled_ = false;  // a recognizer took it from the view
};

// The touches of one moment, all in one window.
class Event {
 public:
  Event(TouchSet touches, double timestamp) : touches_(std::move(touches)), timestamp_(timestamp) {}
  const TouchSet& allTouches() const { return touches_; }
  TouchSet touchesForView(const View* view) const;
  double timestamp() const { return timestamp_; }

 private:
  TouchSet touches_;
  double timestamp_;
};

}  // namespace ui
