/*
 * Touches carry window-space positions and convert them to any view on request. An event's touches
 * are filtered by the view each touch first landed in.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

// The previous location starts at the first one, so a new touch reports no movement.
Touch::Touch(int identifier, std::shared_ptr<Window> window, std::shared_ptr<View> view,
             graphics::Point locationInWindow, int tapCount, double timestamp)
    : identifier_(identifier),
      window_(std::move(window)),
      view_(std::move(view)),
      location_(locationInWindow),
      previous_(locationInWindow),
      tapCount_(tapCount),
      timestamp_(timestamp) {}

graphics::Point Touch::convert(graphics::Point inWindow, const View* view) const {
  // A null view, or a touch with no window, returns the window-space point unchanged.
  if (!view || !window_) return inWindow;
  return view->convertPointFromView(inWindow, window_.get());
}

graphics::Point Touch::locationInView(const View* view) const { return convert(location_, view); }

graphics::Point Touch::previousLocationInView(const View* view) const { return convert(previous_, view); }

std::vector<std::shared_ptr<GestureRecognizer>> Touch::gestureRecognizers() const {
  // Recognizers that have been destroyed are skipped here but stay in recognizers_.
  std::vector<std::shared_ptr<GestureRecognizer>> live;
  for (auto& weak : recognizers_)
    if (auto r = weak.lock()) live.push_back(r);
  return live;
}

TouchSet Event::touchesForView(const View* view) const {
  // Matches by pointer identity with the view each touch first landed in, not by where the touch
  // is now.
  TouchSet found;
  for (auto& touch : touches_)
    if (touch->view().get() == view) found.push_back(touch);
  return found;
}

}  // namespace ui
