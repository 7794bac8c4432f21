#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {

// A top-level view on the screen. Windows stack by level, then by the order
// they were shown; one is the key window. A window starts hidden; the
// application knows it from its first showing but does not keep it: the
// owner's reference keeps it on the screen.
class Window : public View {
 public:
  using Level = double;
  static constexpr Level kLevelNormal = 0;
  static constexpr Level kLevelStatusBar = 1000;
  static constexpr Level kLevelAlert = 2000;

  // The main screen's bounds.
  Window();
  explicit Window(const graphics::Rect& frame);
  ~Window() override;

  Level windowLevel() const { return level_; }
  void setWindowLevel(Level level);
  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  // Showing puts the window on top of its level.
  void setHidden(bool hidden) override;

  // The view that fills the window, and the object whose view it is (a view
  // controller); the window keeps both alive until the next root.
  void setRootView(std::shared_ptr<View> view, std::shared_ptr<Responder> owner = {});
  const std::shared_ptr<View>& rootView() const { return rootView_; }
  const std::shared_ptr<Responder>& rootOwner() const { return rootOwner_; }

  View* firstResponder() const { return firstResponder_.lock().get(); }

  graphics::Point convertPointFromScreen(graphics::Point point) const { return fromSuperview(point); }
  graphics::Point convertPointToScreen(graphics::Point point) const { return toSuperview(point); }

  // Delivers touches that began in this window: first to the recognizers
  // watching them, then to the views they landed in.
  void sendEvent(const Event& event);

 private:
  friend class View;
  void setFirstResponder(View* view);
  // Null for a window outside shared_ptr, which the application cannot know.
  std::shared_ptr<Window> self();

  Level level_ = kLevelNormal;
  std::shared_ptr<View> rootView_;
  std::shared_ptr<Responder> rootOwner_;
  std::weak_ptr<View> firstResponder_;
};

}  // namespace ui
