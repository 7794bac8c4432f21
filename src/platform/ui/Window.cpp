/*
 * Implements windows and their part in the application's window list and in touch delivery.
 * Showing, hiding and key changes are reported to Application, which gets the window as a
 * shared_ptr from self(). setRootView installs a root view that fills the bounds and keeps its
 * owner alive. sendEvent delivers one event between beginDispatch and endDispatch in two passes:
 * first each gesture recognizer with its own touches, then each touched view with its touches
 * grouped.
 */
#include "platform/ui/Window.h"

#include <algorithm>
#include <map>

#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"

namespace ui {

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(const graphics::Rect& frame) : View(frame) {
  // A window starts off the screen until it is shown.
  View::setHidden(true);
}

Window::~Window() = default;

// static_pointer_cast holds because this object is a Window. The result is null when no shared_ptr
// owns it.
std::shared_ptr<Window> Window::self() { return std::static_pointer_cast<Window>(weak_from_this().lock()); }

void Window::setWindowLevel(Level level) {
  level_ = level;
  setNeedsDisplay();
}

void Window::setHidden(bool hidden) {
  const bool was = isHidden();
  View::setHidden(hidden);
  // Hiding is always reported. Showing is reported only on a change from hidden to shown.
  if (hidden) Application::shared().windowHidden(this);
  else if (was) Application::shared().windowShown(self());
}

void Window::makeKeyAndVisible() {
  makeKeyWindow();
  // An already shown window is still reported as shown, which setHidden(false) alone would not do.
  if (isHidden()) setHidden(false);
  else Application::shared().windowShown(self());
}

void Window::makeKeyWindow() {
  Application::shared().windowBecameKey(self());
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::setRootView(std::shared_ptr<View> view, std::shared_ptr<Responder> owner) {
  // The old root leaves only when it differs. Setting the same view again keeps it and adds it
  // again.
  if (rootView_ && rootView_ != view) rootView_->removeFromSuperview();
  rootView_ = std::move(view);
  rootOwner_ = std::move(owner);
  if (!rootView_) return;
  // Sized to the bounds and set to follow them through autoresizing.
  rootView_->setFrame(bounds());
  rootView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  addSubview(rootView_);
}

void Window::setFirstResponder(View* view) {
  // Held weakly, so the window does not keep its first responder alive. A null view clears it.
  firstResponder_ = view ? view->weak_from_this() : std::weak_ptr<View>();
}

void Window::sendEvent(const Event& event) {
  GestureRecognizer::beginDispatch();
  // Recognizers see every touch first, in the order they were collected.
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
  // Each recognizer is listed once, even when several touches name it, in the order first seen.
  for (auto& touch : event.allTouches())
    for (auto& weak : touch->recognizers_)
      if (auto r = weak.lock(); r && std::find(recognizers.begin(), recognizers.end(), r) == recognizers.end())
        recognizers.push_back(r);
  for (auto& r : recognizers) {
    TouchSet mine;
    // mine collects only the touches whose recognizer list names r.
    for (auto& touch : event.allTouches())
      for (auto& weak : touch->recognizers_)
        if (weak.lock() == r) mine.push_back(touch);
    r->deliver(mine, event);
  }
  // Then the views, each with its own touches, unless a recognizer took them.
  std::vector<std::pair<View*, TouchSet>> byView;
  for (auto& touch : event.allTouches()) {
    // Touches cancelled for views, and touches without a view, are skipped.
    if (touch->viewCancelled_ || !touch->view_) continue;
    auto it = std::find_if(byView.begin(), byView.end(), [&](auto& e) { return e.first == touch->view_.get(); });
    // Groups by view in first-touch order: touches t1 and t3 on a button and t2 on a label give
    // two calls, button with t1 and t3, then label with t2.
    if (it == byView.end()) byView.push_back({touch->view_.get(), {touch}});
    else it->second.push_back(touch);
  }
  for (auto& [view, touches] : byView) {
    auto keep = touches.front()->view_;  // the view lives through its handler
    // The first touch's phase picks the handler for the whole group.
    switch (touches.front()->phase_) {
      case TouchPhase::Began:
        // viewBegan_ marks the touches whose view got the began call.
        for (auto& t : touches) t->viewBegan_ = true;
        view->touchesBegan(touches, event);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        view->touchesMoved(touches, event);
        break;
      case TouchPhase::Ended:
        view->touchesEnded(touches, event);
        break;
      case TouchPhase::Cancelled:
        view->touchesCancelled(touches, event);
        break;
    }
  }
  GestureRecognizer::endDispatch();
}

}  // namespace ui
